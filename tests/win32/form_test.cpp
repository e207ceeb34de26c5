// SPDX-License-Identifier: MIT
// The main window's own answers, in this process: its size limits, and the
// regional settings read again when Windows announces a change.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unicode.h"
#include "design/window_design.h"
#include "platform/regional_settings.h"
#include "win32/application.h"
#include "win32/main_window.h"

namespace orvalis::win32 {
namespace {

TEST(Form, MinimumTrackingSizeAloneIsSet) {
  TForm1 form(GetModuleHandleW(nullptr), nullptr);
  MINMAXINFO limits{};
  limits.ptMaxSize = {1234, 567};
  limits.ptMaxPosition = {-8, -8};
  limits.ptMinTrackSize = {100, 30};
  limits.ptMaxTrackSize = {4000, 3000};
  SendMessageW(form.handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // 440 × 280, fixed pixels of outer size.
  EXPECT_EQ(limits.ptMinTrackSize.x, 440);
  EXPECT_EQ(limits.ptMinTrackSize.y, 280);
  EXPECT_EQ(limits.ptMaxSize.x, 1234);
  EXPECT_EQ(limits.ptMaxSize.y, 567);
  EXPECT_EQ(limits.ptMaxPosition.x, -8);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 4000);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 3000);
}

bool HasStyle(HWND window, LONG style) { return (GetWindowLongW(window, GWL_STYLE) & style) != 0; }

// Top-left of a control in the form's client area.
POINT PlaceOf(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return {box.left, box.top};
}

// At its opening size, and at its minimum size, the controls fit: no scroll
// bar shows and they stay at their places. (Wine keeps a window at its
// minimum size even against SetWindowPos, so a smaller client area cannot
// be had here.)
TEST(Form, NoScrollBarsWhileTheControlsFit) {
  TForm1 form(GetModuleHandleW(nullptr), nullptr);
  const POINT designed = PlaceOf(form.Control("Label1"));
  // The opening size, 447 × 280, and the minimum, 440 × 280.
  for (const SIZE& size : {SIZE{447, 280}, SIZE{440, 280}}) {
    SetWindowPos(form.handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(HasStyle(form.handle(), WS_VSCROLL)) << size.cx;
    EXPECT_FALSE(HasStyle(form.handle(), WS_HSCROLL)) << size.cx;
    const POINT place = PlaceOf(form.Control("Label1"));
    EXPECT_EQ(place.x, designed.x);
    EXPECT_EQ(place.y, designed.y);
  }
}

// The window at the resolutions of displays scaled 100, 125, 150 and 200 %,
// as Windows tells it when it is moved to such a monitor: no two controls
// overlap, each shows its text whole, and the scroll bars reach every
// control.
class Scaled : public testing::TestWithParam<int> {};

RECT RectOf(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

SIZE TextSizeIn(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)), L'\0');
  GetWindowTextW(control, text.data(), static_cast<int>(text.size()) + 1);
  HDC screen = GetDC(nullptr);
  const HGDIOBJ previous =
      SelectObject(screen, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size;
}

TEST_P(Scaled, ControlsNeitherOverlapNorCutTheirTextsAndScrollIntoView) {
  const int dotsPerInch = GetParam();
  TForm1 form(GetModuleHandleW(nullptr), nullptr);
  RECT outer{};
  GetWindowRect(form.handle(), &outer);
  SendMessageW(form.handle(), WM_DPICHANGED, MAKEWPARAM(dotsPerInch, dotsPerInch),
               reinterpret_cast<LPARAM>(&outer));
  std::vector<std::pair<std::string_view, HWND>> controls;
  for (const design::Control& control : design::kControls) {
    controls.emplace_back(control.name, form.Control(control.name));
  }
  RECT covered{};
  for (std::size_t a = 0; a < controls.size(); ++a) {
    const auto& [name, control] = controls[a];
    const RECT box = RectOf(control);
    UnionRect(&covered, &covered, &box);
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      const RECT other = RectOf(controls[b].second);
      RECT common{};
      EXPECT_FALSE(IntersectRect(&common, &box, &other))
          << name << " overlaps " << controls[b].first << " at " << dotsPerInch << " dpi";
    }
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (std::wstring(className) == L"Static" &&
        (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
      continue;
    }
    // Buttons and boxes keep a frame around their text.
    const SIZE text = TextSizeIn(control);
    const int frame = std::wstring(className) == L"Static" ? 0 : 4;
    EXPECT_GE(box.right - box.left, text.cx + 2 * frame) << name << " at " << dotsPerInch;
    EXPECT_GE(box.bottom - box.top, text.cy + 2 * frame) << name << " at " << dotsPerInch;
  }
  // Scrolled to the end both ways, the right- and bottom-most edges show.
  SendMessageW(form.handle(), WM_HSCROLL, SB_RIGHT, 0);
  SendMessageW(form.handle(), WM_VSCROLL, SB_BOTTOM, 0);
  RECT client{};
  GetClientRect(form.handle(), &client);
  RECT reached{};
  for (const auto& [name, control] : controls) {
    const RECT box = RectOf(control);
    UnionRect(&reached, &reached, &box);
  }
  EXPECT_LE(reached.right, client.right) << dotsPerInch;
  EXPECT_LE(reached.bottom, client.bottom) << dotsPerInch;
  // Scrolled back, the top-left ones show again at their places.
  SendMessageW(form.handle(), WM_HSCROLL, SB_LEFT, 0);
  SendMessageW(form.handle(), WM_VSCROLL, SB_TOP, 0);
  RECT back{};
  for (const auto& [name, control] : controls) {
    const RECT box = RectOf(control);
    UnionRect(&back, &back, &box);
  }
  EXPECT_EQ(back.left, covered.left);
  EXPECT_EQ(back.top, covered.top);
}

INSTANTIATE_TEST_SUITE_P(Displays, Scaled, testing::Values(96, 120, 144, 192));

// The controls a screen reader names by what stands before them: each box
// comes right after its label, and Tab still goes from box to box first.
TEST(Form, EachBoxComesRightAfterItsLabel) {
  TForm1 form(GetModuleHandleW(nullptr), nullptr);
  for (const auto& [box, label] :
       {std::pair{"Edit1", "Label2"}, std::pair{"Edit2", "Label3"}, std::pair{"Edit3", "Label4"}}) {
    EXPECT_EQ(GetWindow(form.Control(box), GW_HWNDPREV), form.Control(label)) << box;
  }
  HWND control = form.Control("Edit1");
  for (const char* next : {"Edit2", "Edit3", "Button1", "Button2", "Button3", "Edit1"}) {
    control = GetNextDlgTabItem(form.handle(), control, FALSE);
    EXPECT_EQ(control, form.Control(next)) << next;
  }
}

// The user's decimal separator changes; the application's window reads it
// again on either announcement sent to it alone, and only then. The
// separator is put back afterwards.
class RegionalSettings : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t separator[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    saved_ = separator;
  }
  void TearDown() override {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.c_str());
    RefreshDecimalMark();
  }

  std::wstring saved_;
};

TEST_F(RegionalSettings, TheApplicationWindowReadsThemAgainWhenTold) {
  TApplication application(GetModuleHandleW(nullptr));
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L";"));
  RefreshDecimalMark();
  ASSERT_EQ(DecimalMark(), U';');

  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"/"));
  EXPECT_EQ(DecimalMark(), U';');  // not before the announcement
  SendMessageW(application.handle(), WM_WININICHANGE, 0, 0);
  EXPECT_EQ(DecimalMark(), U'/');

  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"::"));
  SendMessageW(application.handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(DecimalMark(), U'.');  // two characters: the full stop
}

// The taskbar entry's menu: Restore, Minimise and Close, nothing else.
TEST(Application, EntrysMenuOffersRestoreMinimiseAndCloseOnly) {
  TApplication application(GetModuleHandleW(nullptr));
  HMENU menu = GetSystemMenu(application.handle(), FALSE);
  ASSERT_NE(menu, nullptr);
  for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_CLOSE}) {
    EXPECT_NE(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
  }
  for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) {
    EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
  }
}

}  // namespace
}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
// The main window's own answers, in this process: its size limits, and the
// regional settings read again when Windows announces a change.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "design/window_design.h"
#include "platform/regional_settings.h"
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
  EXPECT_EQ(limits.ptMinTrackSize.x, design::kMinimumOuterSize.width);
  EXPECT_EQ(limits.ptMinTrackSize.y, design::kMinimumOuterSize.height);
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
  for (const design::Size& size : {design::kOuterSize, design::kMinimumOuterSize}) {
    SetWindowPos(form.handle(), nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(HasStyle(form.handle(), WS_VSCROLL)) << size.width;
    EXPECT_FALSE(HasStyle(form.handle(), WS_HSCROLL)) << size.width;
    const POINT place = PlaceOf(form.Control("Label1"));
    EXPECT_EQ(place.x, designed.x);
    EXPECT_EQ(place.y, designed.y);
  }
}

// The user's decimal separator changes; the window reads it again on the
// announcement, and only then. The separator is put back afterwards.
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

TEST_F(RegionalSettings, SettingChangeAndTaskbarCreatedReadThemAgain) {
  TForm1 form(GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L";"));
  RefreshDecimalMark();
  ASSERT_EQ(DecimalMark(), U';');

  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"/"));
  EXPECT_EQ(DecimalMark(), U';');  // not before the announcement
  SendMessageW(form.handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(DecimalMark(), U'/');

  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"::"));
  SendMessageW(form.handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_EQ(DecimalMark(), U'.');  // two characters: the full stop
}

}  // namespace
}  // namespace orvalis::win32

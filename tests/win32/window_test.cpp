// SPDX-License-Identifier: MIT
// orvalis.exe as a user meets it, driven from another process as Windows'
// accessibility and test tools do: its windows found by class, their texts
// read and written by message, buttons clicked and keys pressed by posted
// messages, the error box found by its class. Run with the decimal mark ","
// (a Czech locale).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/conversions.h"
#include "core/unicode.h"
#include "design/window_design.h"
#include "tests/known_conversions.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/main_window.h"

namespace orvalis::win32 {
namespace {

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::wstring Text(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The top-level windows of a thread with the class `className`.
std::vector<HWND> ThreadWindows(DWORD thread, const std::wstring& className) {
  struct Search {
    std::wstring className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (ClassOf(window) == search->className) search->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// orvalis.exe, started as a launcher starts it, ended with the test.
class Orvalis {
 public:
  explicit Orvalis(WORD showCommand = SW_SHOWNORMAL) {
    wchar_t path[MAX_PATH] = {};
    GetFullPathNameW(Wide(ORVALIS_EXE).c_str(), MAX_PATH, path, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showCommand;
    std::wstring commandLine = std::wstring(L"\"") + path + L"\"";
    if (!CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      return;
    }
    WaitForInputIdle(process_.hProcess, 10000);
    // Both windows made, the taskbar entry shown, and the main window too
    // unless the launcher asked for the entry alone.
    WaitFor([this, showCommand] {
      const auto forms = ThreadWindows(process_.dwThreadId, TForm1::kClassName);
      const auto applications = ThreadWindows(process_.dwThreadId, TApplication::kClassName);
      form = forms.empty() ? nullptr : forms.front();
      application = applications.empty() ? nullptr : applications.front();
      return form != nullptr && application != nullptr && IsWindowVisible(application) &&
             (showCommand == SW_SHOWMINNOACTIVE || IsWindowVisible(form));
    });
  }

  ~Orvalis() {
    if (process_.hProcess == nullptr) return;
    if (form != nullptr) PostMessageW(form, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  HWND Control(std::string_view name) const { return GetDlgItem(form, ControlId(name)); }

  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
  }

  void SetBox(std::string_view name, const std::string& utf8) {
    SendMessageW(Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(utf8).c_str()));
  }

  // Posts the key to the control with the focus, once one has it: posted
  // to none, it would land in this thread and seem to do nothing.
  void Key(WPARAM key) {
    HWND target = nullptr;
    WaitFor([&] { return (target = Focus()) != nullptr; });
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0xC0000000);
  }

  // The error boxes open now.
  std::vector<HWND> ErrorBoxes() const { return ThreadWindows(process_.dwThreadId, L"#32770"); }

  // The window active in the program's thread.
  HWND Active() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndActive;
  }

  // Whether the program has handled everything sent to it so far.
  bool Idle() const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(application, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
  }

  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  DWORD ExitCode() {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process_.hProcess, &code);
    }
    return code;
  }

  HWND form = nullptr;
  HWND application = nullptr;

 private:
  PROCESS_INFORMATION process_{};
};

struct ErrorBox {
  std::wstring caption;
  std::wstring text;
  bool hasIcon = false;
  int buttons = 0;
};

// Clicks the button; when an error box opens, reads it and presses its OK.
std::optional<ErrorBox> ClickAndReadErrorBox(Orvalis& orvalis, std::string_view button,
                                             int waitMilliseconds = 10000) {
  PostMessageW(orvalis.Control(button), BM_CLICK, 0, 0);
  HWND box = nullptr;
  WaitFor(
      [&] {
        const auto boxes = orvalis.ErrorBoxes();
        box = boxes.empty() ? nullptr : boxes.front();
        return box != nullptr && IsWindowVisible(box);
      },
      waitMilliseconds);
  if (box == nullptr) return std::nullopt;
  ErrorBox read;
  read.caption = Text(box);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring className = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (className == L"Button") {
      ++read.buttons;
    } else if (className == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
      read.hasIcon = true;
    } else if (className == L"Static" && !Text(child).empty()) {
      read.text = Text(child);
    }
  }
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  WaitFor([&] { return !IsWindow(box); });
  return read;
}

// The window's place and outer size as it opens: (192, 114), 447 × 280.
void ExpectAtItsPlaceAndSize(HWND form) {
  RECT outer{};
  GetWindowRect(form, &outer);
  EXPECT_EQ(outer.left, 192);
  EXPECT_EQ(outer.top, 114);
  EXPECT_EQ(outer.right - outer.left, 447);
  EXPECT_EQ(outer.bottom - outer.top, 280);
}

class Window : public testing::Test {
 protected:
  Orvalis orvalis;
};

// The texts as the window's table gives them, written out here so that a
// wrong text in the description the window is built from shows.
TEST_F(Window, OpensWithItsTextsOwnedByTheApplicationWindow) {
  ASSERT_NE(orvalis.form, nullptr);
  EXPECT_EQ(Text(orvalis.form), L"Přepočet hodnot Průtok - Výkon - Teplotní spád");
  ASSERT_NE(orvalis.application, nullptr);
  EXPECT_EQ(Text(orvalis.application), L"Orvalis 2006_11_17 Verze 01");
  EXPECT_EQ(GetWindow(orvalis.form, GW_OWNER), orvalis.application);
  const std::vector<std::pair<std::string_view, std::wstring>> texts = {
      {"Label9", L"Průtok - výkon - teplotní spád"},
      {"Label2", L"V ="},
      {"Edit1", L"0"},
      {"Label5", L"[m3/hod]"},
      {"Button1", L">>> Vypočti V"},
      {"Label3", L"Q ="},
      {"Edit2", L"0"},
      {"Label6", L"[kW]"},
      {"Button2", L">>> Vypočti Q"},
      {"Label4", L"dT ="},
      {"Edit3", L"0"},
      {"Label7", L"[K]"},
      {"Button3", L">>> Vypočti dT"},
      {"Label8", L"Vzorec výpočtu:"},
      {"Label1", L"Made by Tamrel"},
  };
  for (const auto& [name, text] : texts) {
    HWND child = orvalis.Control(name);
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(Text(child), text) << name;
  }
  EXPECT_NE(orvalis.Control("Vzorec"), nullptr);
  // No maximise command.
  EXPECT_EQ(GetWindowLongW(orvalis.form, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
}

TEST_F(Window, OpensAtItsPlaceAndSize) { ExpectAtItsPlaceAndSize(orvalis.form); }

// Tab goes round the boxes and the buttons, each box entered with its whole
// text selected; the first box has the focus, its "0" selected, at start.
TEST_F(Window, TabGoesRoundInTabOrderSelectingEachBox) {
  const std::vector<std::string_view> order = {"Edit1",   "Edit2",   "Edit3", "Button1",
                                               "Button2", "Button3", "Edit1"};
  ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Edit1"); }));
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k != 0) orvalis.Key(VK_TAB);
    HWND expected = orvalis.Control(order[k]);
    ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == expected; })) << order[k];
    if (order[k].starts_with("Edit")) {
      const auto selection = SendMessageW(expected, EM_GETSEL, 0, 0);
      EXPECT_EQ(LOWORD(selection), 0) << order[k];
      EXPECT_EQ(HIWORD(selection), Text(expected).size()) << order[k];
    }
  }
}

// The arrow keys on a button move along the tab order; Enter in a box
// computes nothing: a key typed after it replaces the box's selected "0",
// which a computed result would not have left selected.
TEST_F(Window, ArrowsOnAButtonAndEnterInABox) {
  orvalis.SetBox("Edit2", "100");
  orvalis.SetBox("Edit3", "20");
  ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Edit1"); }));
  orvalis.Key(VK_RETURN);
  PostMessageW(orvalis.Control("Edit1"), WM_CHAR, L'7', 0);
  EXPECT_TRUE(WaitFor([&] { return Text(orvalis.Control("Edit1")) == L"7"; }))
      << Utf8FromWide(Text(orvalis.Control("Edit1")));
  for (int k = 0; k < 3; ++k) orvalis.Key(VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Button1"); }));
  orvalis.Key(VK_DOWN);
  ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Button2"); }));
  orvalis.Key(VK_LEFT);
  ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Button1"); }));
  // Enter on the focused button clicks it.
  orvalis.Key(VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return Text(orvalis.Control("Edit1")) == L"4,30004777830865"; }));
}

// Every known conversion through its button: the result in its box, or the
// error's box (caption, message, icon, one button) with no box changed.
TEST_F(Window, KnownConversionsThroughTheButtons) {
  for (const testing_data::KnownConversion& c : testing_data::KnownConversions()) {
    SCOPED_TRACE(c.name);
    const std::optional<Quantity> quantity = QuantityNamed(c.word);
    ASSERT_TRUE(quantity.has_value());
    const design::Binding& binding = design::kBindings[static_cast<std::size_t>(*quantity)];
    // The target box holds a text no conversion writes, so that each
    // result, "0" too, shows that the button wrote it.
    orvalis.SetBox("Edit1", "-");
    orvalis.SetBox("Edit2", "-");
    orvalis.SetBox("Edit3", "-");
    orvalis.SetBox(binding.firstSource, c.first);
    orvalis.SetBox(binding.secondSource, c.second);
    const std::vector<std::wstring> before = {Text(orvalis.Control("Edit1")),
                                              Text(orvalis.Control("Edit2")),
                                              Text(orvalis.Control("Edit3"))};
    if (c.fails()) {
      const std::optional<ErrorBox> box = ClickAndReadErrorBox(orvalis, binding.button);
      ASSERT_TRUE(box.has_value());
      EXPECT_EQ(box->caption, L"Orvalis 2006_11_17 Verze 01");
      EXPECT_EQ(box->text, Wide(c.outcome + "."));
      EXPECT_TRUE(box->hasIcon);
      EXPECT_EQ(box->buttons, 1);
      EXPECT_EQ(Text(orvalis.Control("Edit1")), before[0]);
      EXPECT_EQ(Text(orvalis.Control("Edit2")), before[1]);
      EXPECT_EQ(Text(orvalis.Control("Edit3")), before[2]);
    } else {
      // The result written is the sign that the click was handled.
      PostMessageW(orvalis.Control(binding.button), BM_CLICK, 0, 0);
      EXPECT_TRUE(WaitFor([&] { return Text(orvalis.Control(binding.target)) == Wide(c.outcome); }))
          << Utf8FromWide(Text(orvalis.Control(binding.target)));
      EXPECT_TRUE(orvalis.ErrorBoxes().empty());
      EXPECT_EQ(Text(orvalis.Control(binding.firstSource)), Wide(c.first));
      EXPECT_EQ(Text(orvalis.Control(binding.secondSource)), Wide(c.second));
    }
  }
}

// After the error box, the focus is back where it was: on the button the
// click (a mouse click, as BM_CLICK makes it) gave it to.
TEST_F(Window, FocusComesBackAfterTheErrorBox) {
  orvalis.SetBox("Edit2", "5");
  orvalis.SetBox("Edit3", "0");
  ASSERT_TRUE(ClickAndReadErrorBox(orvalis, "Button1").has_value());
  EXPECT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Button1"); }));
}

struct LaunchCase {
  const char* name;
  WORD showCommand;
  bool maximised;
};

class Launch : public testing::TestWithParam<LaunchCase> {};

// Maximised when asked; any request but the two the application knows, the
// normal state at the window's own place and size.
TEST_P(Launch, OpensAsTheLauncherAsks) {
  Orvalis orvalis(GetParam().showCommand);
  ASSERT_NE(orvalis.form, nullptr);
  ASSERT_TRUE(orvalis.Idle());
  EXPECT_TRUE(IsWindowVisible(orvalis.form));
  EXPECT_FALSE(IsIconic(orvalis.form));
  EXPECT_FALSE(IsIconic(orvalis.application));
  EXPECT_EQ(IsZoomed(orvalis.form) != FALSE, GetParam().maximised);
  if (!GetParam().maximised) ExpectAtItsPlaceAndSize(orvalis.form);
}

INSTANTIATE_TEST_SUITE_P(Requests, Launch,
                         testing::Values(LaunchCase{"Hide", SW_HIDE, false},
                                         LaunchCase{"Normal", SW_SHOWNORMAL, false},
                                         LaunchCase{"Minimized", SW_SHOWMINIMIZED, false},
                                         LaunchCase{"Maximized", SW_SHOWMAXIMIZED, true},
                                         LaunchCase{"NoActivate", SW_SHOWNOACTIVATE, false},
                                         LaunchCase{"Minimize", SW_MINIMIZE, false},
                                         LaunchCase{"ShowNA", SW_SHOWNA, false},
                                         LaunchCase{"Default", SW_SHOWDEFAULT, false}),
                         [](const testing::TestParamInfo<LaunchCase>& info) {
                           return info.param.name;
                         });

// A shortcut set to "Minimized": the taskbar entry alone; restored from
// there, the main window shows at its place and size.
// While the box is open it is owned by the application's window, and the
// application is disabled as a whole; afterwards exactly as before.
TEST_F(Window, ErrorBoxIsOwnedByTheApplicationWhichItDisables) {
  orvalis.SetBox("Edit2", "5");
  orvalis.SetBox("Edit3", "0");
  PostMessageW(orvalis.Control("Button1"), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto boxes = orvalis.ErrorBoxes();
    box = boxes.empty() ? nullptr : boxes.front();
    return box != nullptr && IsWindowVisible(box);
  }));
  EXPECT_EQ(GetWindow(box, GW_OWNER), orvalis.application);
  EXPECT_FALSE(IsWindowEnabled(orvalis.form));
  EXPECT_FALSE(IsWindowEnabled(orvalis.application));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_TRUE(WaitFor(
      [&] { return IsWindowEnabled(orvalis.form) && IsWindowEnabled(orvalis.application); }));
}

// A text of 10^5 characters and one of 10 MiB quoted in the message: the box
// lies on the screen, shows the message's first 100 and last 50 characters,
// and its details hold the whole message; the box changes nothing.
TEST_F(Window, LongMessagesShowShortenedOnScreenWithTheWholeBehindDetails) {
  for (const std::size_t length : {std::size_t{100000}, std::size_t{10} << 20}) {
    SCOPED_TRACE(length);
    const std::string text = "1" + std::string(length - 1, 'x');
    // Pasted, as users bring such a text; a message between processes
    // could not carry it.
    orvalis.SetBox("Edit2", "");
    orvalis.SetBox("Edit3", "1");
    SetClipboardText(orvalis.form, Wide(text));
    SendMessageW(orvalis.Control("Edit2"), WM_PASTE, 0, 0);
    ASSERT_EQ(SendMessageW(orvalis.Control("Edit2"), WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(length));
    PostMessageW(orvalis.Control("Button1"), BM_CLICK, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          const auto boxes = orvalis.ErrorBoxes();
          box = boxes.empty() ? nullptr : boxes.front();
          return box != nullptr && IsWindowVisible(box);
        },
        60000));
    RECT placed{};
    GetWindowRect(box, &placed);
    EXPECT_GE(placed.left, 0);
    EXPECT_GE(placed.top, 0);
    EXPECT_LE(placed.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(placed.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(Text(box), L"Orvalis 2006_11_17 Verze 01");
    // "'1xx…x' is not a valid floating point value.": the quote and 99
    // characters of the text, then the last 12 x's and the 38 after them.
    const std::wstring shown = L"'1" + std::wstring(98, L'x') + L" \u2026 " +
                               std::wstring(12, L'x') + L"' is not a valid floating point value.";
    HWND details = nullptr;
    HWND detailsButton = nullptr;
    bool shownFound = false;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == L"Static" && Text(child) == shown) shownFound = true;
      if (ClassOf(child) == L"Button" && Text(child) == L"Podrobnosti") detailsButton = child;
      if (ClassOf(child) == L"ListBox") details = child;
    }
    EXPECT_TRUE(shownFound);
    ASSERT_NE(detailsButton, nullptr);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(IsWindowVisible(details));
    PostMessageW(detailsButton, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(details) != FALSE; }));
    const std::size_t messageLength = length + 39;
    EXPECT_EQ(SendMessageW(details, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(messageLength));
    if (length == 100000) {
      EXPECT_EQ(Text(details), L"'" + Wide(text) + L"' is not a valid floating point value.");
    }
    EXPECT_EQ(SendMessageW(details, LB_GETCOUNT, 0, 0),
              static_cast<LRESULT>((messageLength + 499) / 500));
    GetWindowRect(box, &placed);
    EXPECT_LE(placed.bottom, GetSystemMetrics(SM_CYSCREEN));
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_EQ(SendMessageW(orvalis.Control("Edit2"), WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(length));
    EXPECT_EQ(Text(orvalis.Control("Edit1")), L"0");
  }
}

TEST(LaunchMinimised, TheEntryAloneUntilRestored) {
  Orvalis orvalis(SW_SHOWMINNOACTIVE);
  ASSERT_NE(orvalis.application, nullptr);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(orvalis.application) != FALSE; }));
  ASSERT_TRUE(orvalis.Idle());
  EXPECT_FALSE(IsWindowVisible(orvalis.form));
  PostMessageW(orvalis.application, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(orvalis.form) != FALSE; }));
  EXPECT_FALSE(IsIconic(orvalis.application));
  EXPECT_FALSE(IsIconic(orvalis.form));
  ExpectAtItsPlaceAndSize(orvalis.form);
  EXPECT_TRUE(WaitFor([&] { return orvalis.Focus() == orvalis.Control("Edit1"); }));
}

// Two copies side by side: each one's taskbar entry acts on its own main
// window only.
TEST(TwoCopies, EachEntryActsOnItsOwnWindowOnly) {
  Orvalis first;
  Orvalis second;
  ASSERT_NE(first.form, nullptr);
  ASSERT_NE(second.form, nullptr);
  SetForegroundWindow(first.application);
  EXPECT_TRUE(WaitFor([&] { return first.Active() == first.form; }));
  PostMessageW(first.application, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.ExitCode(), 0u);
  ASSERT_TRUE(second.Idle());
  EXPECT_TRUE(second.Running());
  EXPECT_TRUE(IsWindowVisible(second.form));
}

// Brings the window to the front, again until it is there: under Wine a
// window just opened may still take the front back as its own activation
// arrives from the X server.
bool BringForward(HWND window) {
  return WaitFor([window] {
    if (GetForegroundWindow() == window) return true;
    SetForegroundWindow(window);
    return false;
  });
}

// With the second copy in front, the first copy's taskbar entry brings the
// first copy forward: its main window, or its error box when one is open,
// is the active one, not the entry's own window of no size.
TEST(TwoCopies, TheEntryOfTheCopyBehindActivatesItsMainWindowOrErrorBox) {
  Orvalis first;
  Orvalis second;
  ASSERT_NE(first.form, nullptr);
  ASSERT_NE(second.form, nullptr);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(BringForward(second.form));
    SetForegroundWindow(first.application);
    EXPECT_TRUE(WaitFor([&] { return first.Active() == first.form; }));
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == first.form; }));
  }
  first.SetBox("Edit1", "x");
  PostMessageW(first.Control("Button1"), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto boxes = first.ErrorBoxes();
    return !boxes.empty() && IsWindowVisible(box = boxes.front());
  }));
  ASSERT_TRUE(BringForward(box));
  ASSERT_TRUE(BringForward(second.form));
  SetForegroundWindow(first.application);
  EXPECT_TRUE(WaitFor([&] { return first.Active() == box; }));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
}

// Minimised and restored, twenty times over, the focus comes back to the
// control that had it each time.
TEST(Restore, TheFocusIsWhereItWasEveryTime) {
  Orvalis orvalis;
  ASSERT_NE(orvalis.form, nullptr);
  const char* const controls[] = {"Edit2", "Button3", "Edit3", "Button1"};
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    HWND control = orvalis.Control(controls[run % 4]);
    ASSERT_TRUE(BringForward(orvalis.form));
    // The focus set as a mouse button pressed on the control sets it; let
    // go off the control, so that a button is not clicked.
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(-20, -20));
    ASSERT_TRUE(WaitFor([&] { return orvalis.Focus() == control; }));
    PostMessageW(orvalis.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(orvalis.application) != FALSE; }));
    PostMessageW(orvalis.application, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(orvalis.form) != FALSE; }));
    EXPECT_TRUE(WaitFor([&] { return orvalis.Focus() == control; }));
  }
  EXPECT_TRUE(orvalis.ErrorBoxes().empty());
}

TEST(Launch, ClosingTheWindowEndsWithExitCodeZero) {
  Orvalis orvalis;
  ASSERT_NE(orvalis.form, nullptr);
  PostMessageW(orvalis.form, WM_CLOSE, 0, 0);
  EXPECT_EQ(orvalis.ExitCode(), 0u);
}

}  // namespace
}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
#include "win32/application.h"

#include "core/unicode.h"
#include "design/window_design.h"
#include "platform/regional_settings.h"
#include "win32/subclass.h"

namespace orvalis::win32 {

TApplication::TApplication(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc =
      OwnedWindowProcedure<TApplication, &TApplication::window_, &TApplication::Handle>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  window_ = CreateWindowExW(0, kClassName, WideFromUtf8(design::kTitle).c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            x, y, 0, 0, nullptr, nullptr, instance, this);
  // The entry's menu offers Restore, Minimise and Close only.
  if (HMENU menu = GetSystemMenu(window_, FALSE)) {
    for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }
}

TApplication::~TApplication() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

int TApplication::Run(int showCommand) {
  HWND form = MainWindow();
  // The taskbar entry first, then the main window as the launcher asked:
  // minimised without activation, the entry alone, until it is restored.
  if (showCommand == SW_SHOWMINNOACTIVE) {
    ShowWindow(window_, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(window_, SW_SHOWNORMAL);
    ShowWindow(form, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  running_ = true;

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(form, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}

HWND TApplication::WindowTakingOver() const {
  const auto takes = [this](HWND owned) {
    return owned != window_ && GetWindow(owned, GW_OWNER) == window_ && IsWindowVisible(owned) &&
           IsWindowEnabled(owned);
  };
  // Activated from another program's window, this window is its own last
  // active popup: then the one window of ours that can take input takes
  // over, the main window, or the error box that keeps it disabled.
  HWND last = GetLastActivePopup(window_);
  if (takes(last)) return last;
  struct Search {
    const decltype(takes)& takes;
    HWND found;
  } search{takes, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND owned, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (search->takes(owned)) search->found = owned;
        return search->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

LRESULT TApplication::Handle(UINT message, WPARAM w, LPARAM l) {
  HWND form = MainWindow();
  switch (message) {
    case WM_ACTIVATE:
      // Activated from the taskbar: the window last active takes over, the
      // main window or an open error box; once the activation is done, as
      // an activation made while another program's window is handing over
      // is undone by the hand-over itself.
      if (LOWORD(w) != WA_INACTIVE) PostMessageW(window_, kHandOverActivation, 0, 0);
      break;
    case kHandOverActivation:
      // Still in front: another program may have been brought forward since.
      if (GetActiveWindow() == window_ && GetForegroundWindow() == window_) {
        if (HWND owned = WindowTakingOver()) SetForegroundWindow(owned);
      }
      return 0;
    case WM_SIZE:
      // The main window goes with the entry when it is minimised and comes
      // back when it is restored, the focus where it was.
      if (!running_ || form == nullptr) break;
      if (w == SIZE_MINIMIZED && IsWindowVisible(form)) {
        ShowWindow(form, SW_HIDE);
      } else if (w == SIZE_RESTORED && !IsWindowVisible(form)) {
        ShowWindow(form, SW_SHOW);
        SetActiveWindow(form);
      }
      break;
    case WM_CLOSE:
      // Closed from the taskbar: the main window closes, and the run ends;
      // not while an error box keeps it disabled.
      if (form != nullptr && IsWindowEnabled(form)) PostMessageW(form, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETTINGCHANGE:  // also WM_WININICHANGE, whatever its parameters
      RefreshDecimalMark();
      break;
    default:
      if (message == taskbarCreated_ && taskbarCreated_ != 0) RefreshDecimalMark();
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
// orvalis.exe: the calculator's window on Windows.
//
// The application's window, of no size at the centre of the screen, carries
// the taskbar entry with the title and owns the main window, which so has
// no taskbar entry of its own. The main window opens in the state the
// launcher asked for (a shortcut's "Run: Minimized", start /min or /max).
#include <windows.h>

#include <exception>
#include <string>

#include "design/window_design.h"
#include "platform/regional_settings.h"
#include "platform/wide_text.h"
#include "win32/main_window.h"

namespace {

constexpr const wchar_t* kApplicationClass = L"TApplication";

LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_ACTIVATE:
      // Activated from the taskbar: the main window takes over.
      if (LOWORD(w) != WA_INACTIVE) {
        if (HWND form =
                FindWindowExW(nullptr, nullptr, orvalis::win32::TForm1::kClassName, nullptr);
            form != nullptr && IsWindowVisible(form)) {
          SetActiveWindow(form);
          return 0;
        }
      }
      break;
    case WM_CLOSE:
      // Closed from the taskbar: the main window closes, and the run ends.
      if (HWND form =
              FindWindowExW(nullptr, nullptr, orvalis::win32::TForm1::kClassName, nullptr)) {
        PostMessageW(form, WM_CLOSE, 0, 0);
      }
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND CreateApplicationWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ApplicationProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExW(&windowClass);
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  return CreateWindowExW(0, kApplicationClass,
                         orvalis::WideFromUtf8(orvalis::design::kTitle).c_str(),
                         WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x,
                         y, 0, 0, nullptr, nullptr, instance, nullptr);
}

int Run(HINSTANCE instance, int showCommand) {
  orvalis::RefreshDecimalMark();
  HWND application = CreateApplicationWindow(instance);
  orvalis::win32::TForm1 form(instance, application);
  // The taskbar entry first, then the main window as the launcher asked.
  if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_MINIMIZE ||
      showCommand == SW_SHOWMINIMIZED) {
    ShowWindow(application, SW_SHOWMINNOACTIVE);
    ShowWindow(form.handle(), SW_SHOWNORMAL);
    ShowWindow(application, SW_MINIMIZE);
  } else {
    ShowWindow(application, SW_SHOWNORMAL);
    ShowWindow(form.handle(), showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  // The first control in tab order, its "0" selected so that typing replaces it.
  HWND first = form.Control("Edit1");
  SetFocus(first);
  SendMessageW(first, EM_SETSEL, 0, -1);

  // For the start-up benchmark: the run ends once the window has painted.
  const bool quitAfterFirstPaint =
      GetEnvironmentVariableW(L"ORVALIS_QUIT_AFTER_FIRST_PAINT", nullptr, 0) != 0;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageW(form.handle(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (quitAfterFirstPaint && message.message == WM_PAINT) PostQuitMessage(0);
  }
  DestroyWindow(application);
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  try {
    return Run(instance, showCommand);
  } catch (const std::exception& error) {
    // The last resort, for an error outside the loop.
    const std::string text =
        std::string("Exception in module orvalis.exe at 00000000.\n") + error.what();
    MessageBoxW(nullptr, orvalis::WideFromUtf8(text).c_str(), L"Application Error",
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

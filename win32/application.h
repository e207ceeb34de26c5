// SPDX-License-Identifier: MIT
// The application on Windows: its window, of no size at the centre of the
// screen, carries the taskbar entry with the title and owns the main window,
// which so has no taskbar entry of its own. It shows the main window in the
// state the launcher asked for, runs the message loop, and follows the
// regional settings.
#pragma once

#include <windows.h>

#include "win32/main_window.h"

namespace orvalis::win32 {

class TApplication {
 public:
  explicit TApplication(HINSTANCE instance);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  HWND handle() const { return window_; }

  // The window the taskbar entry stands for: activating the entry activates
  // it, closing the entry closes it, minimising it minimises the entry.
  void SetMainWindow(TForm1* form) { form_ = form; }

  // Shows the main window as `showCommand` asks (the launcher's request) and
  // runs the message loop until the main window is closed. Returns the exit
  // code, 0.
  int Run(int showCommand);

  static constexpr const wchar_t* kClassName = L"TApplication";

 private:
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  // Posted to itself when activated: the main window or error box takes over.
  static constexpr UINT kHandOverActivation = WM_APP;
  // The window of ours that takes over when this one is activated, if any.
  HWND WindowTakingOver() const;
  HWND MainWindow() const { return form_ != nullptr ? form_->handle() : nullptr; }

  HWND window_ = nullptr;
  TForm1* form_ = nullptr;
  UINT taskbarCreated_ = 0;
  // The main window follows the entry's minimising and restoring once it
  // has been shown as the launcher asked.
  bool running_ = false;
};

}  // namespace orvalis::win32

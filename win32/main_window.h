// SPDX-License-Identifier: MIT
// The main window on Windows, in the Win32 API: the controls of the design
// as child windows of one top-level window, owned by the application's
// window, which carries the taskbar entry and the title.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "design/window_design.h"

namespace orvalis::win32 {

// Each control's identifier: its place in the design's table, from this on.
inline constexpr int kFirstControlId = 100;

// The identifier of the control named `name`.
int ControlId(std::string_view name);

class TForm1 {
 public:
  // Creates the window and its controls, not yet shown, owned by `owner`.
  TForm1(HINSTANCE instance, HWND owner);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND handle() const { return window_; }
  HWND Control(std::string_view name) const;

  // The window's class, and the application window's.
  static constexpr const wchar_t* kClassName = L"TForm1";

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  // V from Q and dT, Q from V and dT, dT from Q and V: the click of the
  // button of `binding`. An error ends it and goes to the error box here,
  // where the window's dispatch of the click ends; no box changes then.
  void Click(const design::Binding& binding);

  void CreateControls(HINSTANCE instance);

  // When the client area is smaller than the area the controls cover, the
  // window shows scroll bars and scrolls its content; the controls otherwise
  // stay fixed to the top-left corner.
  void UpdateScrollBars();
  void Scroll(int bar, WORD request);

  HWND window_ = nullptr;
  HFONT windowFont_ = nullptr;
  std::array<HFONT, 2> labelFonts_{};  // 18 and 15 pixels
  HBITMAP formula_ = nullptr;
  UINT taskbarCreated_ = 0;
  // The control that had the focus when the window was last deactivated.
  HWND focusBeforeDeactivation_ = nullptr;
  // The area the controls cover, from the client area's top-left corner
  // before any scrolling, and how far the content is scrolled.
  SIZE covered_{};
  POINT scrolled_{};
};

// The one error box: the message with the error box's closing period, in a
// modal box captioned with the title, an error icon and one OK button; the
// focus goes back where it was.
void ReportError(HWND owner, const std::string& message);

}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
// The main window on Windows, in the Win32 API: the controls of the design
// as child windows of one top-level window, owned by the application's
// window, which carries the taskbar entry and the title.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/window_design.h"
#include "win32/gdi_objects.h"
#include "win32/long_text_box.h"

namespace orvalis::win32 {

// Each control's identifier: its place in the design's table, from this on.
inline constexpr int kFirstControlId = 100;

// The identifier of the control named `name`.
int ControlId(std::string_view name);

class TForm1 {
 public:
  // Creates the window and its controls, not yet shown, owned by `owner`
  // (the application's window, where errors are shown from).
  TForm1(HINSTANCE instance, HWND owner);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND handle() const { return window_; }
  // The control of the design named `name`; null for none.
  HWND Control(std::string_view name) const;

  static constexpr const wchar_t* kClassName = L"TForm1";

 private:
  class PushButton;

  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  // V from Q and dT, Q from V and dT, dT from Q and V: the click of the
  // button of the design's binding `k`. An error ends it and goes to the
  // error box here, where the window's dispatch of the click ends; no box
  // changes then.
  void Click(std::size_t k);

  // The controls, in the order a screen reader and Tab meet them
  // (design::CreationOrder).
  void CreateControls(HINSTANCE instance);
  // The fonts, places and sizes of the controls at `dotsPerInch`, by the
  // design's scaling rule; the content scrolled back to its top-left.
  void Lay(int dotsPerInch);

  // When the client area is smaller than the area the controls cover, the
  // window shows scroll bars and scrolls its content; the controls otherwise
  // stay fixed to the top-left corner.
  void UpdateScrollBars();
  void Scroll(int bar, WORD request);
  // Puts the controls at their laid places less the scrolling.
  void PlaceControls();

  HWND window_ = nullptr;
  // The controls, in the order of the design's table.
  std::array<HWND, design::kControls.size()> controls_{};
  std::wstring fontFace_;
  // The window font, and the labels' own fonts by their design height.
  Font windowFont_;
  std::vector<std::pair<int, Font>> labelFonts_;
  Bitmap formula_;
  std::vector<std::unique_ptr<LongTextBox>> boxes_;
  std::vector<std::unique_ptr<PushButton>> buttons_;
  // The control that had the focus when the window was last deactivated.
  HWND focusBeforeDeactivation_ = nullptr;
  // Each control's place, in the order of the design's table, and the area
  // they cover, from the client area's top-left corner before any
  // scrolling; and how far the content is scrolled.
  std::vector<RECT> laid_;
  SIZE covered_{};
  POINT scrolled_{};
};

}  // namespace orvalis::win32

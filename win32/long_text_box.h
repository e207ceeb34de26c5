// SPDX-License-Identifier: MIT
// An edit box that holds a text of megabytes and still answers each key at
// once. A single-line edit control measures its whole text on every key,
// which takes seconds at a megabyte, so the control is given a window of
// the text around the caret (design/text_window.h, kWin32TextWindow) and
// the rest waits here, before and after it.
//
// Keys, pastes and the mouse act on the window as in any edit box; the
// window moves when the caret comes near its edge, or jumps to the start or
// end (Home, End). A selection that reaches beyond the window (Ctrl+A, Tab
// into the box, Shift+Home/End) is held here and shown as the window all
// selected; typing, pasting, deleting, copying and cutting act on all of it.
// WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT, EM_GETSEL, EM_SETSEL and
// EM_REPLACESEL speak of the whole text, so the window's own code, tests and
// screen readers see one text as ever.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "win32/subclass.h"

namespace orvalis::win32 {

class LongTextBox {
 public:
  // Takes over the edit control `edit` until it is destroyed or this is.
  explicit LongTextBox(HWND edit);
  LongTextBox(const LongTextBox&) = delete;
  LongTextBox& operator=(const LongTextBox&) = delete;

 private:
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  // The messages that speak of the whole text, one by one.
  LRESULT SetText(WPARAM w, LPARAM l);
  LRESULT GetSelection(WPARAM w, LPARAM l) const;
  LRESULT SetSelection(WPARAM w, LPARAM l);
  LRESULT Character(WPARAM w, LPARAM l);
  // The control's own answer, then the window follows the caret.
  LRESULT FollowingCaret(UINT message, WPARAM w, LPARAM l);

  struct Selection {
    std::size_t anchor;
    std::size_t focus;
    std::size_t start() const { return anchor < focus ? anchor : focus; }
    std::size_t end() const { return anchor < focus ? focus : anchor; }
  };

  bool Windowed() const { return !before_.empty() || !after_.empty(); }
  std::wstring Shown() const;
  std::wstring Whole() const;
  // The units of the whole text from `from` to `to`, as they lie in the
  // text before the box's, the box's and the text after it.
  struct Range {
    std::wstring shown;
    std::array<std::wstring_view, 3> pieces;
  };
  Range RangeOf(std::size_t from, std::size_t to) const;
  std::size_t Length() const;
  Selection CurrentSelection() const;

  // Puts `text` in the box, the window around `focus` and the selection
  // from `anchor` to `focus` as far as the window holds it.
  void Show(std::wstring text, std::size_t anchor, std::size_t focus);
  void Select(std::size_t anchor, std::size_t focus);
  void SelectAll();
  void ReplaceSelection(std::wstring_view text);
  void CopySelection(bool cut);
  void Paste();
  // Moves the window when the caret has come near an edge with more text
  // beyond it, and shows the text whole once it is short enough.
  void FollowCaret();
  bool Key(WPARAM key);

  LRESULT Default(UINT message, WPARAM w, LPARAM l) const;

  HWND edit_;
  std::wstring before_;
  std::wstring after_;
  // A selection beyond the window, in the whole text.
  std::optional<Selection> wide_;
  // Last, so that the control is given back before the text goes.
  Subclass<LongTextBox, &LongTextBox::Handle> subclass_;
};

}  // namespace orvalis::win32

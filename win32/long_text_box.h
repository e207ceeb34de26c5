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

  // Whether text lies beside the box's window, before or after it.
  bool Windowed() const { return text_.size() > windowLength_; }
  std::wstring Shown() const;
  // The whole text: the box's window spliced into the rest, in place.
  const std::wstring& Whole();
  std::size_t Length() const;
  Selection CurrentSelection() const;

  // Puts the window of the whole text (text_, up to date) around `focus`
  // in the box, and the selection from `anchor` to `focus` as far as the
  // window holds it.
  void Show(std::size_t anchor, std::size_t focus);
  void Select(std::size_t anchor, std::size_t focus);
  void SelectAll();
  void ReplaceSelection(std::wstring_view text);
  void CopySelection(bool cut);
  // Pastes the clipboard's first line here, unless the control can paste
  // it itself into a text still short enough to show whole.
  bool Paste();
  // Moves the window when the caret has come near an edge with more text
  // beyond it, and shows the text whole once it is short enough.
  void FollowCaret();
  bool Key(WPARAM key);

  LRESULT Default(UINT message, WPARAM w, LPARAM l) const;

  HWND edit_;
  // The whole text as it was when the box was last given its window, which
  // starts at windowStart_ and is windowLength_ units long; the box's own
  // text stands for that part since. Empty while the box holds the whole
  // text. Each pass over a text of megabytes writes into this one buffer:
  // every new buffer of 20 MB is 5 000 pages that the system maps afresh,
  // 60 to 75 ms under Wine on a virtual machine, more than the pass itself.
  std::wstring text_;
  std::size_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
  // A selection beyond the window, in the whole text.
  std::optional<Selection> wide_;
  // Last, so that the control is given back before the text goes.
  Subclass<LongTextBox, &LongTextBox::Handle> subclass_;
};

}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
#include "win32/long_text_box.h"

#include <algorithm>

#include "design/text_window.h"
#include "win32/clipboard.h"

namespace orvalis::win32 {

namespace {

// Intercepts an edit control's messages so that the control holds only a window of a long text
// while callers read and change the whole. Handle answers some messages itself and passes the
// others on through Default. Editing inside the control leaves text_ out of date, so Whole must
// splice the control's text back before text_ is cut up, copied or shown through a new window;
// Show then refills the control. Positions count from the start of the whole text, except those
// exchanged with the control, which count from windowStart_.
constexpr const design::TextWindowLimits& kLimits = design::kWin32TextWindow;

bool IsDown(int key) { return GetKeyState(key) < 0; }

// A one-line box takes the clipboard's first line, as the edit control does.
std::wstring_view FirstLine(std::wstring_view text) {
  // Without a line break the search gives npos and substr keeps everything; "ab\r\ncd" gives "ab".
  return text.substr(0, text.find_first_of(L"\r\n"));
}

}  // namespace

LongTextBox::LongTextBox(HWND edit) : edit_(edit), subclass_(edit, this) {}

// Goes past Handle to the control's own procedure. Sending WM_GETTEXTLENGTH to the window instead
// would lead back through Handle to Length, without end.
LRESULT LongTextBox::Default(UINT message, WPARAM w, LPARAM l) const {
  return subclass_.Default(message, w, l);
}

std::wstring LongTextBox::Shown() const {
  // One unit more for the terminating null, which the count returned by WM_GETTEXT then trims off.
  std::wstring text(static_cast<std::size_t>(Default(WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      Default(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// With "abcdefgh" in text_ and a window of 3 at 2, a box now reading "cXde" makes it "abcXdefgh"
// and the window length 4. Updating the length lets a second call replace the same part again.
const std::wstring& LongTextBox::Whole() {
  const std::wstring shown = Shown();
  text_.replace(windowStart_, windowLength_, shown);
  windowLength_ = shown.size();
  return text_;
}

std::size_t LongTextBox::Length() const {
  // Exchanges the window's old length for its present one without building the text: 100 units
  // whose window grew from 20 to 21 make 101.
  return text_.size() - windowLength_ + static_cast<std::size_t>(Default(WM_GETTEXTLENGTH, 0, 0));
}

// The caret belongs to the thread, so it tells the direction only while this box has the focus;
// otherwise the start counts as the anchor. With the window at 1000, units 2 to 5 selected and the
// caret at 2, the result is anchor 1005, focus 1002.
LongTextBox::Selection LongTextBox::CurrentSelection() const {
  if (wide_) return *wide_;
  DWORD start = 0;
  DWORD end = 0;
  Default(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::size_t offset = windowStart_;
  // The caret is at the selection's end unless it shows at its start.
  if (start != end && GetFocus() == edit_) {
    POINT caret{};
    GetCaretPos(&caret);
    const auto at = Default(EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y));
    if (LOWORD(at) == start) return {offset + end, offset + start};
  }
  return {offset + start, offset + end};
}

void LongTextBox::Show(std::size_t anchor, std::size_t focus) {
  const design::TextWindow window = design::WindowAround(std::wstring_view(text_), focus, kLimits);
  // Copied out first, as text_ may be cleared below.
  const std::wstring shown = text_.substr(window.start, window.end - window.start);
  if (window.start == 0 && window.end == text_.size()) {
    // Shown whole: the buffer keeps its memory for the next long text.
    text_.clear();
    windowStart_ = 0;
    windowLength_ = 0;
  } else {
    windowStart_ = window.start;
    windowLength_ = shown.size();
  }
  // The window's fields are already set, because the control notifies its parent of the change and
  // the parent may read the text through Handle at once.
  Default(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  const auto inWindow = [&window](std::size_t at) {
    // In a window from 1000 to 3000, position 500 becomes 0 and 2500 becomes 1500.
    return std::clamp(at, window.start, window.end) - window.start;
  };
  Default(EM_SETSEL, inWindow(anchor), static_cast<LPARAM>(inWindow(focus)));
  Default(EM_SCROLLCARET, 0, 0);
}

// Moves the window only if it does not hold both ends, then asks again, as Show may have changed
// windowStart_. A selection still too wide is kept in wide_, and the control's full selection
// merely stands for it.
void LongTextBox::Select(std::size_t anchor, std::size_t focus) {
  const auto holds = [&] {
    const std::size_t offset = windowStart_;
    const std::size_t shown = static_cast<std::size_t>(Default(WM_GETTEXTLENGTH, 0, 0));
    return std::min(anchor, focus) >= offset && std::max(anchor, focus) <= offset + shown;
  };
  if (!holds()) {
    Whole();
    Show(anchor, focus);
  }
  if (holds()) {
    wide_.reset();
    const std::size_t offset = windowStart_;
    Default(EM_SETSEL, anchor - offset, static_cast<LPARAM>(focus - offset));
  } else {
    wide_ = Selection{anchor, focus};
    Default(EM_SETSEL, 0, -1);
  }
}

void LongTextBox::SelectAll() { Select(0, Length()); }

void LongTextBox::ReplaceSelection(std::wstring_view text) {
  const Selection selection = CurrentSelection();
  Whole();
  text_.replace(selection.start(), selection.end() - selection.start(), text);
  wide_.reset();
  // Replacing units 10 to 15 with three units leaves the caret at 13.
  const std::size_t caret = selection.start() + text.size();
  Show(caret, caret);
}

void LongTextBox::CopySelection(bool cut) {
  const Selection selection = CurrentSelection();
  const std::wstring_view whole = Whole();
  // The view points into text_, so the copy must come before the cut changes that buffer.
  SetClipboardText(edit_, whole.substr(selection.start(), selection.end() - selection.start()));
  if (cut) ReplaceSelection(L"");
}

bool LongTextBox::Paste() {
  bool pasted = false;
  UseClipboardText(edit_, [&](std::wstring_view clipboard) {
    const std::wstring_view line = FirstLine(clipboard);
    // The control pastes what keeps the text short enough to show whole.
    if (!Windowed() && !wide_ && Length() + line.size() <= kLimits.longestShownWhole) return;
    // Reached also with a wide selection, since the control would replace only the part in its
    // window.
    ReplaceSelection(line);
    pasted = true;
  });
  return pasted;
}

void LongTextBox::FollowCaret() {
  if (wide_) return;
  const std::size_t shown = static_cast<std::size_t>(Default(WM_GETTEXTLENGTH, 0, 0));
  DWORD start = 0;
  DWORD end = 0;
  Default(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Taken from the stored length, not the box's present one, because text_ still holds the window
  // as it was before the latest edits.
  const std::size_t after = text_.size() - windowStart_ - windowLength_;
  if (!design::MustMoveWindow(windowStart_, shown, after, start, end, kLimits)) return;
  const Selection selection = CurrentSelection();
  Whole();
  Show(selection.anchor, selection.focus);
}

bool LongTextBox::Key(WPARAM key) {
  if ((key == VK_HOME || key == VK_END) && Windowed()) {
    const std::size_t focus = key == VK_HOME ? 0 : Length();
    // Shift keeps the anchor: from 50000, Shift+Home selects from 50000 back to 0, while Home
    // alone puts both ends at 0.
    Select(IsDown(VK_SHIFT) ? CurrentSelection().anchor : focus, focus);
    return true;
  }
  if (!wide_) return false;
  switch (key) {
    case VK_DELETE: ReplaceSelection(L""); return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // Any key that moves the caret ends a selection, at its start or end.
      const bool back = key == VK_LEFT || key == VK_UP;
      const std::size_t caret = back ? wide_->start() : wide_->end();
      wide_.reset();
      Whole();
      Show(caret, caret);
      return true;
    }
    default: return false;
  }
}

LRESULT LongTextBox::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Length());
    case WM_GETTEXT:
      if (!Windowed()) break;
      return AnswerGetText(Whole(), w, l);
    case WM_SETTEXT: return SetText(w, l);
    case EM_GETSEL: return GetSelection(w, l);
    case EM_SETSEL: return SetSelection(w, l);
    case EM_REPLACESEL: {
      const std::wstring_view text = l != 0 ? reinterpret_cast<const wchar_t*>(l) : L"";
      // The sum ignores any selected text about to go, so a borderline text may be handled here;
      // Show still shows it whole if it fits.
      if (!Windowed() && !wide_ && Length() + text.size() <= kLimits.longestShownWhole) break;
      ReplaceSelection(text);
      return 0;
    }
    case WM_PASTE:
      if (!Paste()) break;
      return 0;
    case WM_COPY:
    case WM_CUT:
      if (!wide_) break;
      CopySelection(message == WM_CUT);
      return 0;
    case WM_CLEAR:
      if (!wide_) break;
      ReplaceSelection(L"");
      return 0;
    case WM_KEYDOWN:
      if (Key(w)) return 0;
      return FollowingCaret(message, w, l);
    case WM_CHAR: return Character(w, l);
    case WM_LBUTTONDOWN: wide_.reset(); break;
    // The window follows on release, so the text does not shift under the mouse during a drag.
    case WM_LBUTTONUP: return FollowingCaret(message, w, l);
    default: break;
  }
  return Default(message, w, l);
}

LRESULT LongTextBox::FollowingCaret(UINT message, WPARAM w, LPARAM l) {
  // The control acts first, so that FollowCaret sees where the key or click left the caret.
  const LRESULT result = Default(message, w, l);
  FollowCaret();
  return result;
}

LRESULT LongTextBox::SetText(WPARAM w, LPARAM l) {
  const auto* text = reinterpret_cast<const wchar_t*>(l);
  const std::wstring_view whole = text != nullptr ? text : L"";
  wide_.reset();
  // A short text goes straight to the control only if nothing lies outside the window; otherwise
  // the old text around it would remain in text_.
  if (!Windowed() && whole.size() <= kLimits.longestShownWhole) return Default(WM_SETTEXT, w, l);
  text_.assign(whole);
  windowStart_ = 0;
  windowLength_ = 0;
  Show(0, 0);
  return TRUE;
}

LRESULT LongTextBox::GetSelection(WPARAM w, LPARAM l) const {
  if (!Windowed()) return Default(EM_GETSEL, w, l);
  const Selection selection = CurrentSelection();
  if (w != 0) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(selection.start());
  if (l != 0) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(selection.end());
  // The result has 16 bits for each end, so an end at 70000 gives -1, while the pointers still
  // receive the full positions.
  return selection.end() > 0xFFFF ? -1 : MAKELRESULT(selection.start(), selection.end());
}

LRESULT LongTextBox::SetSelection(WPARAM w, LPARAM l) {
  const auto start = static_cast<int>(w);
  const auto end = static_cast<int>(l);
  if (start == -1) {
    // Takes the selection away and leaves the caret.
    if (wide_) {
      Whole();
      Show(wide_->focus, wide_->focus);
    }
    wide_.reset();
    return Default(EM_SETSEL, w, l);
  }
  if (!Windowed()) {
    wide_.reset();
    return Default(EM_SETSEL, w, l);
  }
  const std::size_t length = Length();
  const auto at = [length](int position) {
    // A negative position means the end and a larger one is cut to it: in 100 units, 0 and -1
    // select 0 to 100.
    return position < 0 ? length : std::min(static_cast<std::size_t>(position), length);
  };
  Select(at(start), at(end));
  return 0;
}

LRESULT LongTextBox::Character(WPARAM w, LPARAM l) {
  // Ctrl+A selects the whole text, beyond the window too.
  if (w == 1) {
    SelectAll();
    return 0;
  }
  // Backspace and printable characters replace the whole wide selection; other control characters
  // go on to the control.
  if (wide_ && (w == VK_BACK || w >= 0x20)) {
    const wchar_t typed = static_cast<wchar_t>(w);
    ReplaceSelection(w == VK_BACK ? std::wstring_view() : std::wstring_view(&typed, 1));
    return 0;
  }
  return FollowingCaret(WM_CHAR, w, l);
}

}  // namespace orvalis::win32

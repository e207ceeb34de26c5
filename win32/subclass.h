// SPDX-License-Identifier: MIT
// How this program's windows reach the objects that serve them, written
// once: a window class whose windows hand every message to the object that
// created them, and a control whose messages an object serves before the
// control's own class does.
#pragma once

#include <windows.h>

// After windows.h, whose types it takes.
#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace orvalis::win32 {

// The procedure of a window class whose windows hand each message to
// `Owner::Handle`: the object passed as CreateWindowExW's last argument,
// which learns its window in `Owner::*window` before the first message
// (WM_NCCREATE) is handled.
template <class Owner, HWND Owner::*window, LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK OwnedWindowProcedure(HWND handle, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    owner->*window = handle;
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  return owner != nullptr ? (owner->*Handle)(message, w, l) : DefWindowProcW(handle, message, w, l);
}

// The messages of `control` served by `Owner::Handle` before its class, by
// the common controls' subclassing, from construction until the control is
// destroyed or this object is, whichever comes first; then the control is
// as it was.
template <class Owner, LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
class Subclass {
 public:
  Subclass(HWND control, Owner* owner) : control_(control), owner_(owner) {
    SetWindowSubclass(control_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  ~Subclass() { Remove(); }
  Subclass(const Subclass&) = delete;
  Subclass& operator=(const Subclass&) = delete;

  HWND control() const { return control_; }

  // The control's own answer to a message, from its class.
  LRESULT Default(UINT message, WPARAM w, LPARAM l) const {
    return DefSubclassProc(control_, message, w, l);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR self) {
    auto* subclass = reinterpret_cast<Subclass*>(self);
    if (message == WM_NCDESTROY) {
      subclass->Remove();
      return DefSubclassProc(control, message, w, l);
    }
    return (subclass->owner_->*Handle)(message, w, l);
  }

  void Remove() {
    if (control_ == nullptr) return;
    RemoveWindowSubclass(control_, Procedure, 0);
    control_ = nullptr;
  }

  HWND control_;
  Owner* owner_;
};

// Answers WM_GETTEXT (`w` units of room at `l`) with `text`, cut to the
// room, NUL-terminated: the units copied.
inline LRESULT AnswerGetText(std::wstring_view text, WPARAM w, LPARAM l) {
  if (w == 0) return 0;
  const std::size_t count = std::min<std::size_t>(text.size(), w - 1);
  auto* buffer = reinterpret_cast<wchar_t*>(l);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<LRESULT>(count);
}

}  // namespace orvalis::win32

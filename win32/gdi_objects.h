// SPDX-License-Identifier: MIT
// Owners for the GDI handles the windows make: each font and bitmap is
// deleted by the one object that holds it, and a device context taken from
// the screen is given back, whatever way the code leaves.
#pragma once

#include <windows.h>

#include <utility>

namespace orvalis::win32 {

// A font, bitmap or other GDI object, deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { Reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void Reset() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
  }

  Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;

// The screen's device context with `font` selected, for measuring text.
class ScreenContext {
 public:
  explicit ScreenContext(HFONT font = nullptr) : context_(GetDC(nullptr)) {
    if (font != nullptr) previous_ = SelectObject(context_, font);
  }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  ~ScreenContext() {
    if (previous_ != nullptr) SelectObject(context_, previous_);
    ReleaseDC(nullptr, context_);
  }

  HDC get() const { return context_; }

 private:
  HDC context_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace orvalis::win32

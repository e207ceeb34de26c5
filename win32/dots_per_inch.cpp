// SPDX-License-Identifier: MIT
#include "win32/dots_per_inch.h"

#include "win32/gdi_objects.h"

namespace orvalis::win32 {

int DotsPerInchOf(HWND window) {
  // Looked up, not linked: older Windows has no such function.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr && window != nullptr) {
    if (const UINT dotsPerInch = getDpiForWindow(window); dotsPerInch != 0) {
      return static_cast<int>(dotsPerInch);
    }
  }
  const ScreenContext screen;
  return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
#include "win32/clipboard.h"

#include <algorithm>

namespace orvalis::win32 {

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(HWND owner, std::wstring_view text) { SetClipboardText(owner, {text}); }

void SetClipboardText(HWND owner, std::initializer_list<std::wstring_view> pieces) {
  std::size_t length = 0;
  for (const std::wstring_view piece : pieces) length += piece.size();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t));
  if (data == nullptr) return;
  auto* units = static_cast<wchar_t*>(GlobalLock(data));
  for (const std::wstring_view piece : pieces) units = std::copy(piece.begin(), piece.end(), units);
  *units = L'\0';
  GlobalUnlock(data);
  if (OpenClipboard(owner)) {
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    if (SetClipboardData(CF_UNICODETEXT, data) != nullptr) data = nullptr;
    CloseClipboard();
  }
  if (data != nullptr) GlobalFree(data);
}

}  // namespace orvalis::win32

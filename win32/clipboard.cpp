// SPDX-License-Identifier: MIT
#include "win32/clipboard.h"

#include <algorithm>

namespace orvalis::win32 {

void UseClipboardText(HWND owner, const std::function<void(std::wstring_view)>& use) {
  if (!OpenClipboard(owner)) {
    use({});
    return;
  }
  std::wstring_view text;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* units = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (units != nullptr) {
    // The text ends at its first null or at the block's end, whichever
    // comes first: a block from another program need not hold a null.
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    text = std::wstring_view(units, std::find(units, units + capacity, L'\0') - units);
  }
  use(text);
  if (units != nullptr) GlobalUnlock(data);
  CloseClipboard();
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  UseClipboardText(owner, [&text](std::wstring_view held) { text = held; });
  return text;
}

void SetClipboardText(HWND owner, std::wstring_view text) {
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (data == nullptr) return;
  auto* units = static_cast<wchar_t*>(GlobalLock(data));
  *std::copy(text.begin(), text.end(), units) = L'\0';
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

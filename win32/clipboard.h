// SPDX-License-Identifier: MIT
// The clipboard's Unicode text, read and written for a window of ours.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace orvalis::win32 {

// Lends the clipboard's text to `use` where the clipboard holds it, with no
// copy made, for the length of the call; an empty text when it holds none
// or is in use. The clipboard is open meanwhile: `use` must not open it.
void UseClipboardText(HWND owner, const std::function<void(std::wstring_view)>& use);

// The clipboard's text; empty when it holds none or is in use.
std::wstring ClipboardText(HWND owner);

// Puts `text` on the clipboard in place of what it held.
void SetClipboardText(HWND owner, std::wstring_view text);

}  // namespace orvalis::win32

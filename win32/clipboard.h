// SPDX-License-Identifier: MIT
// The clipboard's Unicode text, read and written for a window of ours.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvalis::win32 {

// The clipboard's text; empty when it holds none or is in use.
std::wstring ClipboardText(HWND owner);

// Puts `text` on the clipboard in place of what it held; or the text made of
// `pieces`, one after the other, with no copy of it made on the way.
void SetClipboardText(HWND owner, std::wstring_view text);
void SetClipboardText(HWND owner, std::initializer_list<std::wstring_view> pieces);

}  // namespace orvalis::win32

// SPDX-License-Identifier: MIT
#include "design/utf16.h"

#include "core/utf8_character.h"

namespace orvalis::design {

// The lead byte alone sets how many bytes a character takes, and the bytes after it are not
// checked, so the text must be well-formed UTF-8.
std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string text;
  // No character takes more units than it had bytes, so this is room enough.
  text.reserve(utf8.size());
  for (std::size_t k = 0; k < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[k]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // The shifted mask strips the length bits: for C5 99 it is 1F, C5 leaves 5, and 5 << 6 | 19
    // gives U+0159.
    char32_t codePoint = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t j = 1; j < length && k + j < utf8.size(); ++j) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[k + j]) & 0x3F);
    }
    if (codePoint < 0x10000) {
      text += static_cast<char16_t>(codePoint);
    } else {
      // U+1D7CE leaves D7CE, whose upper bits 35 and lower ten bits 3CE make the pair D835 DFCE.
      codePoint -= 0x10000;
      text += static_cast<char16_t>(0xD800 | (codePoint >> 10));
      text += static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
    }
    k += length;
  }
  return text;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string text;
  text.reserve(utf16.size());
  for (std::size_t k = 0; k < utf16.size(); ++k) {
    // ASCII as it is: a spreadsheet's number or a result is ASCII but for
    // its mark, and converting a column is one text a cell.
    if (utf16[k] < 0x80) {
      text += static_cast<char>(utf16[k]);
      continue;
    }
    char32_t codePoint = utf16[k];
    if (IsHighSurrogate(utf16[k]) && k + 1 < utf16.size() && IsLowSurrogate(utf16[k + 1])) {
      // The ++k takes the low half as well, so the loop does not meet it again as a lone one.
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (utf16[++k] - 0xDC00);
    } else if (IsHighSurrogate(utf16[k]) || IsLowSurrogate(utf16[k])) {
      codePoint = 0xFFFD;
    }
    text += Utf8Character(codePoint).bytes();
  }
  return text;
}

}  // namespace orvalis::design

// SPDX-License-Identifier: MIT
#include "core/unicode.h"

namespace orvalis {

namespace {

template <class Unit>
std::basic_string<Unit> Utf16Units(std::string_view utf8) {
  std::basic_string<Unit> text;
  // Enough for the whole result: one to three bytes give one unit, four give two, and an
  // ill-formed sequence of at least one byte gives one.
  text.reserve(utf8.size());
  for (std::size_t k = 0; k < utf8.size();) {
    const DecodedCharacter character = DecodeUtf8(utf8, k);
    k += character.length;
    if (character.codePoint < 0x10000) {
      text += static_cast<Unit>(character.codePoint);
    } else {
      // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, make 0xD83D and its lower ten,
      // 0x200, make 0xDE00.
      const char32_t above = character.codePoint - 0x10000;
      text += static_cast<Unit>(0xD800 | (above >> 10));
      text += static_cast<Unit>(0xDC00 | (above & 0x3FF));
    }
  }
  return text;
}

template <class Unit>
std::string Utf8Bytes(std::basic_string_view<Unit> utf16) {
  std::string text;
  // Exact for ASCII only; a unit beyond it can take three bytes, so the string may still grow.
  text.reserve(utf16.size());
  for (std::size_t k = 0; k < utf16.size();) {
    // ASCII as it is: a spreadsheet's number or a result is ASCII but for
    // its mark, and converting a column is one text a cell.
    if (static_cast<char16_t>(utf16[k]) < 0x80) {
      text += static_cast<char>(utf16[k++]);
      continue;
    }
    const DecodedCharacter character = DecodeUtf16(utf16, k);
    k += character.length;
    text += Utf8Character(character.codePoint).bytes();
  }
  return text;
}

// The code points of a text, read by `decode` (DecodeUtf8, DecodeUtf16).
template <class Text, class Decode>
std::u32string CodePointsOf(Text text, Decode decode) {
  std::u32string points;
  for (std::size_t k = 0; k < text.size();) {
    const DecodedCharacter character = decode(text, k);
    // At least 1 even for ill-formed input, so the loop ends.
    k += character.length;
    points += character.codePoint;
  }
  return points;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    const DecodedCharacter character = DecodeUtf8(text, k);
    // The flag decides, not the code point: a text may properly contain U+FFFD itself, as EF BF
    // BD.
    if (!character.wellFormed) return false;
    k += character.length;
  }
  return true;
}

// The unit is named because it appears only in the result, where it can't be deduced.
std::u16string Utf16FromUtf8(std::string_view utf8) { return Utf16Units<char16_t>(utf8); }

std::string Utf8FromUtf16(std::u16string_view utf16) { return Utf8Bytes(utf16); }

std::u32string CodePointsFromUtf8(std::string_view utf8) { return CodePointsOf(utf8, DecodeUtf8); }

std::u32string CodePointsFromUtf16(std::u16string_view utf16) {
  // DecodeUtf16 is a template, so the instance to pass is named.
  return CodePointsOf(utf16, DecodeUtf16<char16_t>);
}

#if WCHAR_MAX == 0xFFFF
std::wstring WideFromUtf8(std::string_view utf8) { return Utf16Units<wchar_t>(utf8); }

std::string Utf8FromWide(std::wstring_view wide) { return Utf8Bytes(wide); }

std::u32string CodePointsFromWide(std::wstring_view wide) {
  return CodePointsOf(wide, DecodeUtf16<wchar_t>);
}
#endif

}  // namespace orvalis

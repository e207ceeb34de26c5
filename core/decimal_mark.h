// SPDX-License-Identifier: MIT
// Which decimal mark a separator from the regional settings gives: numbers
// are read and written with one character, so a separator of any other
// length gives "."; and which marks a caller may choose.
#pragma once

#include <string_view>

namespace orvalis {

inline constexpr char32_t kFallbackDecimalMark = U'.';

// The mark of a separator the regional settings supply, as code points.
constexpr char32_t DecimalMarkFromSeparator(std::u32string_view separator) {
  return separator.size() == 1 ? separator.front() : kFallbackDecimalMark;
}

// Whether a caller may choose `mark` (orvalis-cli's --decimal-mark, the C
// interface's argument): not a character a number's text holds (a digit,
// "+", "-", "E", "e"), with which a result would read back as another
// number; not the space or a control character (C0, DEL, C1: tab, CR and LF
// among them), with which a result would end or split a batch line's field;
// not a code point that is no Unicode scalar value (a surrogate, or beyond
// U+10FFFF), which UTF-8 cannot write. The regional settings never offer
// such a mark.
constexpr bool IsChoosableDecimalMark(char32_t mark) {
  if (mark >= U'0' && mark <= U'9') return false;
  if (mark == U'+' || mark == U'-' || mark == U'E' || mark == U'e') return false;
  if (mark <= 0x20 || (mark >= 0x7F && mark <= 0x9F)) return false;
  return !(mark >= 0xD800 && mark <= 0xDFFF) && mark <= 0x10FFFF;
}

}  // namespace orvalis

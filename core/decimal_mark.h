// SPDX-License-Identifier: MIT
// Which decimal mark a separator from the regional settings gives: numbers
// are read and written with one character, so a separator of any other
// length gives ".".
#pragma once

#include <string_view>

namespace orvalis {

inline constexpr char32_t kFallbackDecimalMark = U'.';

// The mark of a separator the regional settings supply, as code points.
constexpr char32_t DecimalMarkFromSeparator(std::u32string_view separator) {
  return separator.size() == 1 ? separator.front() : kFallbackDecimalMark;
}

}  // namespace orvalis

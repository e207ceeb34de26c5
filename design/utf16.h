// SPDX-License-Identifier: MIT
// UTF-16 for every front end: the halves of a character made of two units
// (a surrogate pair), for those that cut a text into parts, a cut between
// the halves leaving two halves that are no character (Unit is char16_t, or
// the wchar_t of Windows); and UTF-16 from and to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::design {

template <class Unit>
constexpr bool IsHighSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xD800;
}

template <class Unit>
constexpr bool IsLowSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xDC00;
}

// A UTF-8 text (the design's texts, the core's messages) in UTF-16.
std::u16string Utf16FromUtf8(std::string_view utf8);

// A UTF-16 text in UTF-8; half a pair alone becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace orvalis::design

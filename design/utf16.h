// SPDX-License-Identifier: MIT
// The halves of a character made of two UTF-16 units (a surrogate pair), for
// every front end that cuts a text into parts: a cut between the halves
// would leave two halves that are no character. Unit is char16_t, or the
// wchar_t of Windows.
#pragma once

namespace orvalis::design {

template <class Unit>
constexpr bool IsHighSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xD800;
}

template <class Unit>
constexpr bool IsLowSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xDC00;
}

}  // namespace orvalis::design

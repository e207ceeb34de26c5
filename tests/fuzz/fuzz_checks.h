// SPDX-License-Identifier: MIT
// What every fuzz target checks besides "no crash".
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/decimal_mark.h"
#include "core/extended/extended.h"
#include "core/extended/extended_format.h"
#include "core/format_number.h"
#include "core/parse_number.h"
#include "tests/x87_state.h"

namespace orvalis::fuzz {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// The x87 control word and status word, where the operations must leave the
// first as they found it and no fault flag raised (a reading no flag at all).
struct X87State {
  std::uint16_t control;
  std::uint16_t status;

  // The state now, after clearing any flag that code outside the operations
  // (the fuzzing engine itself) left raised.
  static X87State Cleared() {
    testing_x87::ClearExceptionFlags();
    return Now();
  }

  static X87State Now() { return {testing_x87::ControlWord(), testing_x87::StatusWord()}; }
};

// A finite value: what every reading and conversion gives.
inline void RequireFinite(Extended value, const char* what) {
  Require(value.biasedExponent() != extended_format::kMaxBiasedExponent, what);
}

// The flags an operation may leave raised: a reading none; a conversion or
// a writing those of an inexact result, an underflow or a denormal, which
// the caller masks, but no fault's.
enum class FlagsLeft { kNone, kNoFault };

inline void RequireModeUnchanged(const X87State& before, FlagsLeft left = FlagsLeft::kNoFault) {
  const X87State after = X87State::Now();
  Require(after.control == before.control, "the control word changed");
  if (left == FlagsLeft::kNone) {
    Require((after.status & testing_x87::kExceptionBits) == 0, "an exception flag is left raised");
  } else {
    Require((after.status & testing_x87::kFaultBits) == 0, "a fault flag is left raised");
  }
}

// The number of characters of UTF-8 text.
inline std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// What FormatNumber writes for a finite value: at most 23 characters, read
// back by ParseNumber with the same mark, where the mark is one a caller
// may choose (IsChoosableDecimalMark): not one of the characters of a
// number's syntax, nor a code point UTF-8 cannot write.
inline void RequireTextReadsBack(Extended value, char32_t mark) {
  const std::string text = FormatNumber(value, mark);
  Require(Characters(text) <= 23, "a written number is longer than 23 characters");
  if (!IsChoosableDecimalMark(mark)) return;
  Require(ParseNumber(text, mark).has_value(), "a written number is not read back");
}

// A decimal mark from two bytes of input: the common ones and some that no
// caller may choose, and now and then any code point at all; the readers
// and writers take any.
inline char32_t MarkFrom(std::uint8_t selector, std::uint8_t extra) {
  constexpr char32_t kCommon[] = {U',', U'.', U'\u066B', U'\u00B7', U'\u2396', U'E', U'0', U' '};
  if (selector < 224) return kCommon[selector % 8];
  return static_cast<char32_t>(((selector - 224) << 16 | extra << 8 | selector) % 0x110000);
}

}  // namespace orvalis::fuzz

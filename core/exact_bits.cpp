// SPDX-License-Identifier: MIT
#include "core/exact_bits.h"

#include <cstdint>

#include "core/extended/extended_format.h"

namespace orvalis {

namespace {

// Writes 4 digits of sign and exponent, then 16 of significand, keeping leading zeros so that the
// text is always 20 characters long.
void PutHex(std::string& text, std::uint64_t value, int digits) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  // The shift is signed so that it can drop below zero and end the loop: 4 digits give 12, 8, 4,
  // 0, then -4.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string ExactBits(Extended value) {
  std::string text;
  text.reserve(20);
  PutHex(text, extended_format::SignAndExponent(value.negative(), value.biasedExponent()), 4);
  PutHex(text, value.significand(), 16);
  return text;
}

}  // namespace orvalis

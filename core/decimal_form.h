// SPDX-License-Identifier: MIT
// An extended value reduced to a sign, a decimal exponent and at most 15
// significant digits.
#pragma once

#include <cstdint>
#include <string>

#include "core/extended/extended.h"

namespace orvalis {

struct DecimalForm {
  // Zero covers true zeros and every denormal; NaN covers unnormals too.
  enum class Kind : std::uint8_t { kZero, kFinite, kInfinity, kNaN };

  Kind kind = Kind::kZero;
  // The sign bit, for finite values and infinities; false otherwise.
  bool negative = false;
  // For finite values, the magnitude is 0.d1d2d3… × 10^exponent; 0 otherwise.
  std::int16_t exponent = 0;
  // d1 d2 …: no leading or trailing "0", 1 to 15 of them for finite values;
  // empty otherwise.
  std::string digits;
};

// The value scaled to an 18-digit integer in extended arithmetic, then
// rounded to 15 digits by its 16th digit alone, half up; within a
// computation's arithmetic context.
DecimalForm ToDecimalForm(Arithmetic& arithmetic, Extended value);

}  // namespace orvalis

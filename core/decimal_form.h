// An extended value reduced to a sign, a decimal exponent and at most 15
// significant digits.
#pragma once

#include <cstdint>
#include <string>

#include "extended.h"

namespace orvalis {

struct DecimalForm {
  static constexpr std::int16_t kInfinityExponent = 32767;
  static constexpr std::int16_t kNaNExponent = -32768;

  // E: the magnitude is 0.d1d2d3… × 10^E. 0 for zero, kInfinityExponent for
  // infinity, kNaNExponent for NaN.
  std::int16_t exponent = 0;
  // The sign bit; false for zero and NaN.
  bool negative = false;
  // d1 d2 …: no leading or trailing "0", at most 15 of them; empty for zero,
  // infinity and NaN.
  std::string digits;
};

// The value scaled to an 18-digit integer in extended arithmetic, then
// rounded to 15 digits by its 16th digit alone, half up. Zero and every
// denormal value give zero.
DecimalForm ToDecimalForm(Extended value);

// The same within a computation that has its mode set already.
DecimalForm ToDecimalForm(Arithmetic& arithmetic, Extended value);

}  // namespace orvalis

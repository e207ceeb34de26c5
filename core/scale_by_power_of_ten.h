// SPDX-License-Identifier: MIT
// Multiplication of an extended value by a power of ten through three tables.
#pragma once

#include <array>

#include "core/extended/extended.h"

namespace orvalis {

// Each entry is the extended value nearest to its power of ten. 10^0 to 10^27
// fit in 64 bits and are exact; every later entry is rounded.
extern const std::array<Extended, 32> kPowersOfTenUnits;       // 10^0 .. 10^31
extern const std::array<Extended, 15> kPowersOfTenThirtyTwos;  // 10^32 .. 10^480, step 32
extern const std::array<Extended, 9> kPowersOfTenFiveTwelves;  // 10^512 .. 10^4608, step 512

// The steps for |n| of 32 or more; n not 0.
Extended ScaleByLargePowerOfTen(Arithmetic& arithmetic, Extended x, int n);

// x × 10^n for a non-negative x (finite or +infinity) and n below 5120.
// A positive n multiplies by up to three table entries, a negative one divides
// by them (true divisions, not multiplications by reciprocals), each step
// rounded; n of -5120 or less gives +0. Overflow shows in the faults of
// `arithmetic`.
//
// Most readings and every ordinary result need one step of the first table
// only; that case is inline.
inline Extended ScaleByPowerOfTen(Arithmetic& arithmetic, Extended x, int n) {
  if (n == 0) return x;
  if (n > 0 && n < 32) return arithmetic.Multiply(x, kPowersOfTenUnits[n]);
  if (n < 0 && n > -32) return arithmetic.Divide(x, kPowersOfTenUnits[-n]);
  return ScaleByLargePowerOfTen(arithmetic, x, n);
}

}  // namespace orvalis

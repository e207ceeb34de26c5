// SPDX-License-Identifier: MIT
#include "core/scale_by_power_of_ten.h"

#include <gtest/gtest.h>

#include "tests/oracle/extended_oracle.h"

namespace orvalis {
namespace {

using oracle::Bits;
using oracle::BitsOf;
using oracle::Real;

TEST(PowersOfTenTables, EachEntryIsNearestToItsPower) {
  // Compared as bits, so an entry one unit off in its last place fails even where a printed value
  // would look right.
  for (unsigned k = 0; k < kPowersOfTenUnits.size(); ++k) {
    EXPECT_EQ(BitsOf(kPowersOfTenUnits[k]), Real::PowerOfTen(k).bits()) << "10^" << k;
  }
  // These two tables have no entry for 10^0: index k - 1 holds 10^(32k) here and 10^(512k) below,
  // so the first entries are 10^32 and 10^512.
  for (unsigned k = 1; k <= kPowersOfTenThirtyTwos.size(); ++k) {
    EXPECT_EQ(BitsOf(kPowersOfTenThirtyTwos[k - 1]), Real::PowerOfTen(32 * k).bits())
        << "10^" << 32 * k;
  }
  for (unsigned k = 1; k <= kPowersOfTenFiveTwelves.size(); ++k) {
    EXPECT_EQ(BitsOf(kPowersOfTenFiveTwelves[k - 1]), Real::PowerOfTen(512 * k).bits())
        << "10^" << 512 * k;
  }
}

// Each call gets its own Arithmetic and drops its faults; tests that need the faults call
// ScaleByPowerOfTen directly.
Bits Scaled(Bits x, int n) {
  Arithmetic arithmetic;
  return BitsOf(ScaleByPowerOfTen(arithmetic, oracle::ExtendedOf(x), n));
}

TEST(ScaleByPowerOfTen, LargestPowerTakesThreeSteps) {
  // 4999 = 7 + 32 · 12 + 512 · 9; 3 · 10^-80 keeps the result in range.
  const Real x = Real::Nearest("3e-80");
  // The nesting follows the order of the steps, units first. Each product rounds, so another order
  // could change the last bit.
  EXPECT_EQ(Scaled(x.bits(), 4999),
            Multiply(Multiply(Multiply(x, Real::PowerOfTen(7)), Real::PowerOfTen(384)),
                     Real::PowerOfTen(4608))
                .bits());
}

TEST(ScaleByPowerOfTen, NegativePowersDivideByEachEntry) {
  const Real x = Real::Nearest("123456789.123456789");
  // 1 = 1; 545 = 1 + 32 · 1 + 512 · 1; 4914 = 18 + 32 · 9 + 512 · 9.
  EXPECT_EQ(Scaled(x.bits(), -1), Divide(x, Real::PowerOfTen(1)).bits());
  EXPECT_EQ(
      Scaled(x.bits(), -545),
      Divide(Divide(Divide(x, Real::PowerOfTen(1)), Real::PowerOfTen(32)), Real::PowerOfTen(512))
          .bits());
  // The result, about 1.2 · 10^-4906, is still a normal value, so no step loses bits to gradual
  // underflow.
  EXPECT_EQ(
      Scaled(x.bits(), -4914),
      Divide(Divide(Divide(x, Real::PowerOfTen(18)), Real::PowerOfTen(288)), Real::PowerOfTen(4608))
          .bits());
}

TEST(ScaleByPowerOfTen, MultipleOf512SkipsTheMiddleTable) {
  const Real x = Real::Nearest("7.5");
  EXPECT_EQ(Scaled(x.bits(), 1024),
            Multiply(Multiply(x, Real::PowerOfTen(0)), Real::PowerOfTen(1024)).bits());
}

TEST(ScaleByPowerOfTen, PowerZeroKeepsEvenADenormal) {
  const Bits denormal{0x0000, 0x0000000000000123};
  EXPECT_EQ(Scaled(denormal, 0), denormal);
}

TEST(ScaleByPowerOfTen, FarBelowTablesIsPositiveZeroWhateverX) {
  const Bits infinity{0x7FFF, 0x8000000000000000};
  // Dividing infinity by a finite power would leave infinity, so zero here must come from n alone.
  EXPECT_EQ(Scaled(infinity, -5120), (Bits{0, 0}));
  EXPECT_EQ(Scaled(Real(5).bits(), -6000), (Bits{0, 0}));
}

TEST(ScaleByPowerOfTen, OverflowShowsInFaults) {
  {
    Arithmetic arithmetic;
    // 4932 = 4 + 32 · 10 + 512 · 9: 12 grows to 1.2 · 10^325 in two steps, and the last passes the
    // largest value, about 1.19 · 10^4932.
    ScaleByPowerOfTen(arithmetic, Extended::FromInteger(12), 4932);
    EXPECT_TRUE(arithmetic.RaisedFaults().overflow);
  }
  // A fresh Arithmetic keeps the overflow above out of this check. 10^4932 just fits, and its
  // inexact products must not count as faults.
  Arithmetic arithmetic;
  ScaleByPowerOfTen(arithmetic, Extended::FromInteger(1), 4932);
  EXPECT_FALSE(arithmetic.RaisedFaults().Any());
}

}  // namespace
}  // namespace orvalis

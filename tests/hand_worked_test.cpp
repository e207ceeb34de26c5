// SPDX-License-Identifier: MIT
// Rows worked by hand, for the rules that only the seeded model tests would
// otherwise catch: they run in every build, the Windows one too, which has
// no model. Each value's bits are derived exactly (the 80-bit format's
// round-to-nearest-even on the exact rationals), not read off the code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/conversions.h"
#include "core/exact_bits.h"
#include "core/parse_number.h"

namespace orvalis {
namespace {

std::string BitsRead(const std::string& text) {
  const std::optional<Extended> value = ParseNumber(text, U',');
  return value ? ExactBits(*value) : "refused";
}

// The exponent's digits may begin with zeros: 1E000003 is 1000, which is
// 1.953125 · 2^9: exponent field 16383 + 9 = 0x4008, significand FA00...
TEST(HandWorked, ExponentWithLeadingZeros) {
  EXPECT_EQ(BitsRead("1E000003"), "4008FA00000000000000");
  EXPECT_EQ(BitsRead("1E-0003"), BitsRead("0,001"));
}

// A negative text keeps its sign however far below the range it lies:
// -1,<121 zeros>E-4999 scales by 10^-5120, beyond the least denormal, to -0;
// -1E-4940 is a negative denormal (10^-4940 is about 2^-16410.4, above the
// least denormal, 2^-16445).
TEST(HandWorked, SignKeptBelowTheRange) {
  EXPECT_EQ(BitsRead("-1," + std::string(121, '0') + "E-4999"), "80000000000000000000");
  EXPECT_EQ(BitsRead("1," + std::string(121, '0') + "E-4999"), "00000000000000000000");
  const std::string tiny = BitsRead("-1E-4940");
  EXPECT_EQ(tiny.substr(0, 4), "8000") << tiny;
  EXPECT_NE(tiny, "80000000000000000000");
  EXPECT_EQ(ExactBits(ComputeV("-1E-4940", "1", U',').value).substr(0, 4), "8000");
}

// Q = ((V · 4186) · dT) ÷ 3600, each step rounded to 64 bits: in the other
// order, ((V · 4186) ÷ 3600) · dT, every one of these comes out one unit
// in the last place away, which the texts, at 15 digits, do not show.
TEST(HandWorked, PowerInItsOrderOfSteps) {
  const struct {
    const char* v;
    const char* dT;
    const char* bits;
  } cases[] = {
      {"0,1", "7", "3FFED05EA9C1A657D621"},   // the other order: ...D622
      {"0,1", "13", "3FFFC17C790F3F086B69"},  // ...6B68
      {"0,1", "31", "4000E6B1F2CD414EF638"},  // ...F637
      {"0,2", "37", "400289AC42723B9E9B31"},  // ...9B32
  };
  for (const auto& c : cases) {
    const ConversionOutcome outcome = ComputeQ(c.v, c.dT, U',');
    ASSERT_TRUE(outcome.succeeded()) << c.v << " " << c.dT;
    EXPECT_EQ(ExactBits(outcome.value), c.bits) << c.v << " " << c.dT;
  }
}

}  // namespace
}  // namespace orvalis

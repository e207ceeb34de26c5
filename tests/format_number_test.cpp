// SPDX-License-Identifier: MIT
#include "core/format_number.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/decimal_form.h"
#include "core/errors.h"
#include "core/parse_number.h"
#include "tests/oracle/extended_oracle.h"

namespace orvalis {
namespace {

using oracle::Bits;
using oracle::Real;

// Pins the texts FormatNumber writes and the fields ToDecimalForm gives, first on chosen edge
// values, then on pseudo-random ones. Inputs are held as Bits, taken from raw fields or rounded
// once to 64 bits by the oracle's Real, and ExtendedOf turns them into Extended just before the
// call. The random tests compare with ModelFormat, which works by a separate route through MPFR,
// and with ParseNumber, which has to read the written text back. Their seeds are fixed, so a
// failing value turns up again in the next run.
constexpr char32_t kComma = U',';

// Takes text because a double literal would already be rounded to 53 bits, too coarse for cases
// such as 999999999999999.4999.
Bits Nearest(const char* decimal) { return Real::Nearest(decimal).bits(); }
// Small integers are exact in Real, so the division is the one rounding: 3600 / 4186 gives 3FFE
// DC299613D08AF26C.
Bits Quotient(long a, long b) { return Divide(Real(a), Real(b)).bits(); }
// Only the integer bit is set, so the significand is 1.0 and the exponent field carries the value:
// power -681 gives field 15702. Powers from -16382 (field 1) to 16383 fit; -16383 would give field
// 0, which marks a zero or a denormal.
constexpr Bits PowerOfTwo(int power) {
  return Bits{static_cast<std::uint16_t>(power + 16383), 0x8000000000000000};
}

// The name also becomes the suffix of the test's name, so it must be unique in the suite and made
// of letters, digits or underscores.
struct FormatCase {
  const char* name;
  Bits value;
  const char* text;
  // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatNumberWrites : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberWrites, ExpectedText) {
  EXPECT_EQ(FormatNumber(oracle::ExtendedOf(GetParam().value), kComma), GetParam().text)
      << oracle::ToString(GetParam().value);
}

// With a value written as 0.ddd · 10^exponent, exponents -3 to 15 give fixed notation. So 1e14
// (exponent 15) and 0.0001 (exponent -3) stay fixed, while 1e15 (16) and 0.00001 (-4) turn
// scientific. The choice is made after rounding to 15 digits, which is why 999999999999999.5 is
// written as 1E15.
INSTANTIATE_TEST_SUITE_P(
    CommaMark, FormatNumberWrites,
    testing::Values(
        FormatCase{"Zero", Bits{0x0000, 0}, "0"}, FormatCase{"NegativeZero", Bits{0x8000, 0}, "0"},
        FormatCase{"Denormal", Nearest("5e-4940"), "0"},
        FormatCase{"NegativeDenormal", Bits{0x8000, 1}, "0"},
        // The 15th digit is a zero and is dropped.
        FormatCase{"FlowOfOneKilowattPerKelvin", Quotient(3600, 4186), "0,86000955566173"},
        FormatCase{"FlowTimesTen", Quotient(36000, 4186), "8,6000955566173"},
        FormatCase{"PowerOfOneCubicMetre", Quotient(41860, 3600), "11,6277777777778"},
        FormatCase{"OneThird", Quotient(1, 3), "0,333333333333333"},
        FormatCase{"TwoThirds", Quotient(2, 3), "0,666666666666667"},
        FormatCase{"NegativeHalf", Nearest("-2.5"), "-2,5"},
        FormatCase{"Hundred", Nearest("100"), "100"},
        FormatCase{"FifteenDigitsFixed", Nearest("1e14"), "100000000000000"},
        FormatCase{"LargestFixed", Nearest("999999999999999"), "999999999999999"},
        FormatCase{"SmallestScientific", Nearest("1e15"), "1E15"},
        FormatCase{"RoundsUpIntoScientific", Nearest("999999999999999.5"), "1E15"},
        // 999999999999999.4998779296875: its 18 digits are 999999999999999500.
        FormatCase{"EighteenDigitsRoundUp", Nearest("999999999999999.4999"), "1E15"},
        FormatCase{"HalfAtSixteenthDigitRoundsUp", Nearest("100000000000000.5"), "100000000000001"},
        FormatCase{"EighteenDigitInteger", Nearest("123456789012345678"), "1,23456789012346E17"},
        FormatCase{"SmallestFixed", Nearest("0.0001"), "0,0001"},
        FormatCase{"BelowFixed", Nearest("0.00001"), "1E-5"},
        FormatCase{"LeadingZerosInFraction", Nearest("0.000123456789012345678"),
                   "0,000123456789012346"},
        FormatCase{"JustBelowFixed", Nearest("0.0000999999999999999"), "9,99999999999999E-5"},
        FormatCase{"RoundsUpIntoFixed", Nearest("0.00009999999999999995"), "0,0001"},
        FormatCase{"NegativeThousandth", Nearest("-0.001"), "-0,001"},
        FormatCase{"NegativeScientific", Nearest("-1e-10"), "-1E-10"},
        // Just below 2.000000000000005, but its 18 digits end in 500.
        FormatCase{"DoubleRounding", Nearest("2.000000000000005"), "2,00000000000001"},
        // E is estimated one too low; the scaled integer 1234567890123454995 is
        // divided by ten and the half-way 123456789012345499.5 goes to ...500.
        FormatCase{"HalfWayQuotientToEven", Nearest("123.4567890123454995"), "123,456789012346"},
        FormatCase{"PowerOfTenScientific", Nearest("1e20"), "1E20"},
        FormatCase{"LargeScientific", Nearest("1.5e300"), "1,5E300"},
        FormatCase{"HugeNegative", Nearest("-1e4000"), "-1E4000"},
        FormatCase{"LargestFinite", Bits{0x7FFE, 0xFFFFFFFFFFFFFFFF}, "1,18973149535723E4932"},
        FormatCase{"SmallestNormal", PowerOfTwo(-16382), "3,36210314311209E-4932"},
        // Below 10^-205 the exponent estimate may be one too high.
        FormatCase{"EstimateTooHigh", PowerOfTwo(-681), "9,96719495109757E-206"},
        FormatCase{"PlusInfinity", Bits{0x7FFF, 0x8000000000000000}, "INF"},
        FormatCase{"MinusInfinity", Bits{0xFFFF, 0x8000000000000000}, "-INF"},
        FormatCase{"QuietNaN", Bits{0x7FFF, 0xC000000000000000}, "NAN"},
        FormatCase{"NegativeNaN", Bits{0xFFFF, 0xC000000000000001}, "NAN"},
        FormatCase{"SignalingNaN", Bits{0x7FFF, 0x8000000000000001}, "NAN"},
        FormatCase{"PseudoInfinity", Bits{0x7FFF, 0x0000000000000000}, "INF"},
        FormatCase{"Unnormal", Bits{0x3FFF, 0x4000000000000000}, "NAN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatNumber, FullStopMark) {
  EXPECT_EQ(FormatNumber(oracle::ExtendedOf(Quotient(3600, 4186)), U'.'), "0.86000955566173");
}

TEST(FormatNumber, NonAsciiMarkIsWrittenAsUtf8) {
  // The literal is split after \xAB because a hex escape takes in all hex digits that follow, and
  // "5E" would be read as part of it.
  EXPECT_EQ(FormatNumber(oracle::ExtendedOf(Nearest("-2.5e-7")), U'\u066B'),
            "-2\xD9\xAB"
            "5E-7");
  EXPECT_EQ(FormatNumber(oracle::ExtendedOf(Nearest("12.5")), U'\u066B'),
            "12\xD9\xAB"
            "5");
}

// The decimal form of `value`, in an arithmetic context of its own.
DecimalForm ToDecimalForm(Extended value) {
  Arithmetic arithmetic;
  // The qualified name goes straight to the two-argument function in orvalis, past this helper of
  // the same name.
  return orvalis::ToDecimalForm(arithmetic, value);
}

// The exponent counts the digits before the mark: 0.123456789012346 · 10^3. The 16th digit of
// 123456789012345500 is a 5, so the last kept digit goes from 5 to 6.
TEST(ToDecimalForm, FieldsOfHalfWayQuotient) {
  const DecimalForm form = ToDecimalForm(oracle::ExtendedOf(Nearest("123.4567890123454995")));
  EXPECT_EQ(form.kind, DecimalForm::Kind::kFinite);
  EXPECT_EQ(form.exponent, 3);
  EXPECT_FALSE(form.negative);
  EXPECT_EQ(form.digits, "123456789012346");
}

// Fifteen nines and a 5: the carry clears all the kept digits, leaving a single "1", and the
// exponent goes from 2 to 3, so the form reads 0.1 · 10^3 = 100.
TEST(ToDecimalForm, CarryThroughAllNinesAddsADigit) {
  const DecimalForm form = ToDecimalForm(oracle::ExtendedOf(Nearest("-99.99999999999995")));
  EXPECT_EQ(form.exponent, 3);
  EXPECT_TRUE(form.negative);
  EXPECT_EQ(form.digits, "1");
}

TEST(ToDecimalForm, KindsOfTheEncodings) {
  using Kind = DecimalForm::Kind;
  EXPECT_EQ(ToDecimalForm(oracle::ExtendedOf(Bits{0x8000, 0})).kind, Kind::kZero);
  EXPECT_EQ(ToDecimalForm(oracle::ExtendedOf(Bits{0x0000, 1})).kind, Kind::kZero);  // denormal
  const DecimalForm minusInfinity =
      ToDecimalForm(oracle::ExtendedOf(Bits{0xFFFF, 0x8000000000000000}));
  EXPECT_EQ(minusInfinity.kind, Kind::kInfinity);
  EXPECT_TRUE(minusInfinity.negative);
  EXPECT_EQ(ToDecimalForm(oracle::ExtendedOf(Bits{0x7FFF, 0xC000000000000000})).kind, Kind::kNaN);
  EXPECT_EQ(ToDecimalForm(oracle::ExtendedOf(Bits{0x3FFF, 0x4000000000000000})).kind,
            Kind::kNaN);  // unnormal
}

// Random values over the whole range, and values at the rounding edges: a
// 15-digit number followed by a 16th digit of 4 or 5 and perhaps more,
// at every scale.
TEST(FormatNumber, AgreesWithModelOnRandomValues) {
  std::mt19937_64 random(3600);
  // Gives 0 to n - 1; n must not be zero.
  const auto below = [&](std::uint64_t n) { return random() % n; };
  for (int k = 0; k < 60000; ++k) {
    Bits value;
    if (k % 2 == 0) {
      // Stops at 0x7FFE, so the exponent field of infinities and NaNs is not drawn.
      const auto biased = static_cast<std::uint16_t>(below(0x7FFF));
      // A nonzero exponent field gets its integer bit set, or the value would be an unnormal and
      // be written as NAN. Braces evaluate from left to right, so the order of the draws does not
      // depend on the compiler.
      value = Bits{static_cast<std::uint16_t>((below(2) << 15) | biased),
                   random() | (biased == 0 ? 0 : 0x8000000000000000)};
    } else {
      std::string decimal = std::to_string(1 + below(9));
      // One digit in three is forced to 9, which makes long carries common enough to be tested.
      for (int d = 0; d < 14; ++d)
        decimal += static_cast<char>('0' + (below(3) == 0 ? 9 : below(10)));
      decimal += below(2) == 0 ? "5" : "4";
      for (std::uint64_t d = below(4); d != 0; --d) decimal += static_cast<char>('0' + below(10));
      // Exponents run from -4900 to 4899. With 16 to 19 digits in front, the value lies between
      // 10^-4885 and 10^4918, so it is normal and finite.
      decimal += "e" + std::to_string(static_cast<int>(below(9800)) - 4900);
      value = Nearest(decimal.c_str());
    }
    ASSERT_EQ(FormatNumber(oracle::ExtendedOf(value), kComma), oracle::ModelFormat(value, ','))
        << oracle::ToString(value);
  }
}

// What FormatNumber writes, ParseNumber reads back; written again it gives the
// same text wherever the reading cannot fall below the normal range.
TEST(FormatNumber, TextsReadBackOverRandomValues) {
  std::mt19937_64 random(4186);
  for (int k = 0; k < 50000; ++k) {
    const bool negative = (random() & 1) != 0;
    // Every exponent field from denormal to the largest, and a random
    // significand with its integer bit set.
    const auto biased = static_cast<std::uint16_t>(random() % 0x7FFF);
    const std::uint64_t significand = random() | (biased == 0 ? 0 : 0x8000000000000000);
    const Extended value = oracle::ExtendedOf(
        Bits{static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), significand});
    for (char32_t mark : {U',', U'.'}) {
      const std::string text = FormatNumber(value, mark);
      // The longest form is a sign, a digit, the mark, 14 digits and "E-4932": 1 + 1 + 1 + 14 + 6
      // = 23. Both marks are ASCII, so bytes and characters agree here.
      ASSERT_LE(text.size(), 23u);
      const std::optional<Extended> readBack = ParseNumber(text, mark);
      ASSERT_TRUE(readBack.has_value()) << text;
      if (biased > 16) {
        // Texts are compared, not bits: 15 digits cannot tell all 64-bit significands apart, so
        // the value read back may differ from the one written.
        ASSERT_EQ(FormatNumber(*readBack, mark), text) << oracle::ToString(oracle::BitsOf(value));
      }
    }
  }
}

}  // namespace
}  // namespace orvalis

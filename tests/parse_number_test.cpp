// SPDX-License-Identifier: MIT
#include "core/parse_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "core/conversions.h"
#include "tests/oracle/extended_oracle.h"
#include "tests/oracle/text_generator.h"

namespace orvalis {
namespace {

using oracle::Bits;
using oracle::Real;

constexpr char32_t kComma = U',';

// S · 2^P as extended fields: the biased exponent of a normal value whose
// 64-bit significand S has its top bit set is P + 63 + 16383.
constexpr Bits Scaled(std::uint64_t significand, int power) {
  return Bits{static_cast<std::uint16_t>(power + 63 + 16383), significand};
}
constexpr Bits kPositiveZero{0x0000, 0};
constexpr Bits kNegativeZero{0x8000, 0};

Bits Nearest(const char* decimal) { return Real::Nearest(decimal).bits(); }

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// The bits of what is read; nothing for a refused text.
std::optional<Bits> Parsed(std::string_view text, char32_t mark = kComma) {
  const std::optional<Extended> value = ParseNumber(text, mark);
  if (!value) return std::nullopt;
  return oracle::BitsOf(*value);
}

std::string NotANumber(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

// What the user is told of a text that is read first in a conversion.
std::string MessageWhenReadFirst(std::string_view text) {
  const ConversionOutcome outcome = ComputeV(text, "1", kComma);
  return outcome.succeeded() ? "accepted" : outcome.error->message;
}

// --- Accepted texts, with the value they must give. ---------------------------

struct AcceptedCase {
  const char* name;
  std::string text;
  Bits expected;
  friend void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }
};

class ParseNumberAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(ParseNumberAccepts, GivesExactBits) {
  EXPECT_EQ(Parsed(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    CommaMark, ParseNumberAccepts,
    testing::Values(AcceptedCase{"Plain", "12,5", Nearest("12.5")},
                    AcceptedCase{"SurroundingSpaces", "  12,5  ", Nearest("12.5")},
                    // 1 / 10 rounded once is the value nearest to one tenth.
                    AcceptedCase{"OneTenth", "0,1", Nearest("0.1")},
                    AcceptedCase{"OneThousandth", "1E-3", Nearest("0.001")},
                    AcceptedCase{"LoneMark", ",", kPositiveZero},
                    AcceptedCase{"LoneMarkWithExponent", ",E5", kPositiveZero},
                    AcceptedCase{"MinusMark", "-,", kNegativeZero},
                    AcceptedCase{"MinusZero", "-0", kNegativeZero},
                    AcceptedCase{"MinusZeroWithExponent", "-0E5", kNegativeZero},
                    AcceptedCase{"NoIntegerDigits", ",5", Nearest("0.5")},
                    AcceptedCase{"NoFractionDigits", "5,", Nearest("5")},
                    AcceptedCase{"PlusSign", "+5", Nearest("5")},
                    AcceptedCase{"MinusSign", "-5", Nearest("-5")},
                    AcceptedCase{"LowerCaseExponent", "1e3", Nearest("1000")},
                    AcceptedCase{"UpperCaseExponent", "1E3", Nearest("1000")},
                    AcceptedCase{"PlusExponent", "1E+3", Nearest("1000")},
                    AcceptedCase{"ExponentLeadingZero", "1E+03", Nearest("1000")},
                    AcceptedCase{"ExponentTrailingSpace", "1E3 ", Nearest("1000")},
                    AcceptedCase{"FractionAndExponent", "1,5E3", Nearest("1500")},
                    AcceptedCase{"ExponentLetterAlone", "1E", Nearest("1")},
                    AcceptedCase{"ExponentSignAlone", "1E+", Nearest("1")},
                    AcceptedCase{"LowerExponentMinusAlone", "1e-", Nearest("1")},
                    AcceptedCase{"ZeroWithLargestExponent", "0E4999", kPositiveZero},
                    // 10^500 = 10^20 · 10^480 (no 10^512 step): two roundings.
                    AcceptedCase{"ExponentLeadingZeroToFiveHundred", "1E0500",
                                 Multiply(Real::PowerOfTen(20), Real::PowerOfTen(480)).bits()},
                    // 10 times 10^32 = 9DC5ADA82B70B59E · 2^43 is exactly 629B8C891B267182C · 2^43,
                    // half-way between C5371912364CE305 and C5371912364CE306 · 2^46: ties to even
                    // give ...306, one unit above the value nearest to 10^33 (...305).
                    AcceptedCase{"TenTimesTableEntry", "1E33", Scaled(0xC5371912364CE306, 46)},
                    // 1 / (10^30 = C9F2C9CD04674EDF · 2^36) = A2425FF75E14FC31.57… · 2^-163,
                    // rounded down: one unit below the value nearest to 10^-30.
                    AcceptedCase{"DividedByTableEntry", "1E-30", Scaled(0xA2425FF75E14FC31, -163)},
                    // X = 10^4931 is rounded as the zeros accumulate; the divisions bring it
                    // one unit above the value nearest to one tenth (...CCCD · 2^-67).
                    AcceptedCase{"FractionAfterManyZeros",
                                 "0," + std::string("1") + Repeat('0', 4931),
                                 Scaled(0xCCCCCCCCCCCCCCCE, -67)},
                    AcceptedCase{"SubnormalResult", "1E-4940",
                                 Divide(Divide(Divide(Real(1), Real::PowerOfTen(4940 % 32)),
                                               Real::PowerOfTen(32 * ((4940 / 32) % 16))),
                                        Real::PowerOfTen(512 * (4940 / 512)))
                                     .bits()},
                    // Just above 2^67 = 147573952589676412928 a unit in the last place is
                    // 16. 14757395258967641293 · 10 = 2^67 + 2 rounds to 2^67; adding 9
                    // (over half a unit) rounds up to 2^67 + 16, where skipping the
                    // addition would have left 2^67.
                    AcceptedCase{"LastDigitOverHalfAUnitRoundsUp", "147573952589676412939",
                                 Scaled(0x8000000000000001, 4)},
                    // ...294 · 10 = 2^67 + 12 rounds to 2^67 + 16 (odd significand); adding
                    // 8 is a tie, to even: 2^67 + 32, though the text's own value,
                    // 2^67 + 20, is nearest to 2^67 + 16. Each step rounds.
                    AcceptedCase{"LastDigitAtHalfAUnitTiesToEvenAfterTheProduct",
                                 "147573952589676412948", Scaled(0x8000000000000002, 4)},
                    AcceptedCase{"UnderflowToZero", "1E-4999", kPositiveZero},
                    AcceptedCase{"UnderflowToNegativeZero", "-1E-4999", kNegativeZero},
                    // n = -4999 - 121 = -5120: zero whatever the digits.
                    AcceptedCase{"PowerBelowTables",
                                 "1" + Repeat('0', 4779) + "," + Repeat('0', 121) + "E-4999",
                                 kPositiveZero}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseNumber, SubnormalResultIsDenormal) {
  const std::optional<Extended> value = ParseNumber("1E-4940", kComma);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->biasedExponent(), 0);
  EXPECT_NE(value->significand(), 0u);
}

TEST(ParseNumber, NearTheTopOfTheRange) {
  // These are accepted: the steps stay below the largest value.
  for (const std::string& text :
       {std::string("1E4932"), std::string("0,0001E4936"), "1" + Repeat('0', 4932)}) {
    EXPECT_EQ(Parsed(text), oracle::ModelParse(text, ',')) << text.substr(0, 20);
    EXPECT_EQ(Parsed(text).value_or(Bits{}).signAndExponent, 0x7FFE) << text.substr(0, 20);
  }
}

// --- Refused texts: one error kind, one message quoting the text. ------------

struct RefusedCase {
  const char* name;
  std::string text;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class ParseNumberRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(ParseNumberRefuses, WithMessageQuotingWholeText) {
  const std::string& text = GetParam().text;
  EXPECT_EQ(Parsed(text), std::nullopt) << "accepted: " << text.substr(0, 40);
  EXPECT_EQ(MessageWhenReadFirst(text), NotANumber(text));
}

INSTANTIATE_TEST_SUITE_P(
    CommaMark, ParseNumberRefuses,
    testing::Values(
        RefusedCase{"Empty", ""}, RefusedCase{"OnlySpaces", "   "}, RefusedCase{"PlusAlone", "+"},
        RefusedCase{"MinusAlone", "-"}, RefusedCase{"Letters", "abc"},
        RefusedCase{"ExponentWithoutMantissa", "E5"}, RefusedCase{"LowerExponentAlone", "e"},
        RefusedCase{"OtherMark", "12.5"}, RefusedCase{"PointBeforeDigits", ".5"},
        RefusedCase{"DigitGroups", "1 000"}, RefusedCase{"DigitGroupsWithFraction", "1 000,5"},
        RefusedCase{"SecondMark", "1,5,"}, RefusedCase{"TwoMinus", "--5"},
        RefusedCase{"PlusMinus", "+-5"}, RefusedCase{"SpaceAfterSign", "- 5"},
        RefusedCase{"Unit", "5 kW"}, RefusedCase{"SpaceBeforeExponent", "1 E3"},
        RefusedCase{"SpaceInExponent", "1E 3"}, RefusedCase{"TextAfterExponent", "1E3 3"},
        RefusedCase{"TabAfter", "12\t"}, RefusedCase{"TabBefore", "\t12"},
        RefusedCase{"NoBreakSpaceBefore",
                    "\xC2\xA0"
                    "12"},
        RefusedCase{"NoBreakSpaceAfter", "12\xC2\xA0"}, RefusedCase{"Apostrophe", "1'5"},
        // The exponent stops at 500; the digit left over ends the reading.
        RefusedCase{"ExponentFiveThousand", "1E5000"},
        RefusedCase{"ZeroExponentFiveThousand", "0E5000"},
        RefusedCase{"NegativeExponentFiveThousand", "1E-5000"},
        // Overflow while reading is a refusal, never an arithmetic error.
        RefusedCase{"ScaledOverflow", "1E4933"}, RefusedCase{"ScaledOverflowFraction", "1,5E4932"},
        RefusedCase{"LargestExponentOverflow", "1E00004999"},
        RefusedCase{"DigitsOverflow", "1" + Repeat('0', 4933)},
        RefusedCase{"DigitsOverflowDespiteFraction", "0,1" + Repeat('0', 4933)},
        RefusedCase{"EmbeddedNul", std::string("1\0"
                                               "2",
                                               3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseNumber, MessageQuotesMegabyteTextWhole) {
  const std::string text = "1" + Repeat('x', 1 << 20);
  EXPECT_EQ(Parsed(text), std::nullopt);
  EXPECT_EQ(MessageWhenReadFirst(text), NotANumber(text));
}

// Read without the overflow check (as an unchecked run reads), digits past
// the overflow leave the value at +infinity (fields 7FFF, 8000000000000000)
// and the faults at overflow alone, however many there are.
TEST(ReadNumber, DigitsPastOverflowStayInfinityWithOverflowOnly) {
  for (const std::size_t zeros : {4933u, 4934u, 100000u}) {
    for (const std::string& tail : {std::string(), std::string(",5"), std::string("0E-10")}) {
      const std::string text = "1" + Repeat('0', zeros) + tail;
      Arithmetic arithmetic;
      Extended value;
      ASSERT_TRUE(ReadNumber(arithmetic, text, kComma, value)) << zeros << tail;
      EXPECT_EQ(oracle::BitsOf(value), (Bits{0x7FFF, 0x8000000000000000})) << zeros << tail;
      const Faults faults = arithmetic.RaisedFaults();
      EXPECT_TRUE(faults.overflow && !faults.invalid && !faults.divideByZero) << zeros << tail;
    }
  }
}

// --- The decimal mark. --------------------------------------------------------

TEST(ParseNumber, FullStopMarkAcceptsPointAndRefusesComma) {
  EXPECT_EQ(Parsed("12.5", U'.'), Nearest("12.5"));
  EXPECT_EQ(Parsed("12,5", U'.'), std::nullopt);
}

TEST(ParseNumber, NonAsciiMarkMatchesWholeCharacter) {
  constexpr char32_t kArabicDecimalSeparator = U'\u066B';  // UTF-8 D9 AB
  EXPECT_EQ(Parsed("12\xD9\xAB"
                   "5",
                   kArabicDecimalSeparator),
            Nearest("12.5"));
  EXPECT_EQ(Parsed("\xD9\xAB", kArabicDecimalSeparator), kPositiveZero);
  // The first byte alone, or another character sharing it (U+066C, D9 AC).
  EXPECT_EQ(Parsed("12\xD9"
                   "5",
                   kArabicDecimalSeparator),
            std::nullopt);
  EXPECT_EQ(Parsed("12\xD9\xAC"
                   "5",
                   kArabicDecimalSeparator),
            std::nullopt);
  EXPECT_EQ(Parsed("12,5", kArabicDecimalSeparator), std::nullopt);
}

TEST(ParseNumber, MarkAtEndOfTextDoesNotReadPastIt) {
  constexpr char32_t kArabicDecimalSeparator = U'\u066B';
  // A text that ends inside what would be the mark's bytes.
  const std::string buffer = "7\xD9\xAB";
  EXPECT_EQ(Parsed(std::string_view(buffer).substr(0, 2), kArabicDecimalSeparator), std::nullopt);
}

// --- Every text the steps can meet, against the independent model. ----------

TEST(ParseNumber, AgreesWithModelOnGeneratedTexts) {
  oracle::TextGenerator generator(20061117);
  int accepted = 0;
  for (int k = 0; k < 40000; ++k) {
    const std::string text = generator.Next();
    const std::optional<Bits> expected = oracle::ModelParse(text, ',');
    const std::optional<Bits> actual = Parsed(text);
    ASSERT_EQ(actual, expected) << "text: \"" << text << "\"";
    accepted += actual.has_value();
  }
  // The generator must exercise both outcomes, not only refusals.
  EXPECT_GT(accepted, 10000);
}

}  // namespace
}  // namespace orvalis

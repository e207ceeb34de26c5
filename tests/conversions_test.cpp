#include "conversions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "errors.h"
#include "extended_oracle.h"
#include "text_generator.h"

namespace orvalis {
namespace {

using Conversion = std::string (*)(std::string_view, std::string_view, char32_t);

struct ConversionCase {
  const char* name;
  Conversion conversion;
  const char* first;
  const char* second;
  const char* expected;  // the result text, or the error's message
  friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class Conversions : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, CommaMark) {
  const ConversionCase& c = GetParam();
  std::string outcome;
  try {
    outcome = c.conversion(c.first, c.second, U',');
  } catch (const Exception& error) {
    outcome = error.message();
  }
  EXPECT_EQ(outcome, c.expected);
}

constexpr char kZeroDivide[] = "Floating point division by zero";
constexpr char kInvalidOp[] = "Invalid floating point operation";
constexpr char kOverflow[] = "Floating point overflow";

INSTANTIATE_TEST_SUITE_P(
    HeatTransport, Conversions,
    testing::Values(
        ConversionCase{"FlowOfTenAndTen", ComputeV, "10", "10", "0,86000955566173"},
        ConversionCase{"FlowOfOneAndOne", ComputeV, "1", "1", "0,86000955566173"},
        ConversionCase{"FlowOfHundredAndTwenty", ComputeV, "100", "20", "4,30004777830865"},
        ConversionCase{"PowerOfOneAndTen", ComputeQ, "1", "10", "11,6277777777778"},
        ConversionCase{"PowerOfFraction", ComputeQ, "2,5", "20", "58,1388888888889"},
        ConversionCase{"DifferenceOfTenAndOne", ComputeDT, "10", "1", "8,6000955566173"},
        // The round trip through the displayed text closes.
        ConversionCase{"PowerFromDisplayedFlow", ComputeQ, "0,86000955566173", "10", "10"},
        ConversionCase{"NegativePower", ComputeV, "-10", "10", "-0,86000955566173"},
        ConversionCase{"ZeroPower", ComputeV, "0", "5", "0"},
        ConversionCase{"ZeroDifferenceForPower", ComputeQ, "0,5", "0", "0"},
        ConversionCase{"PowerOfZeroDifference", ComputeQ, "5", "0", "0"},
        ConversionCase{"FlowOverZeroDifference", ComputeV, "5", "0", kZeroDivide},
        ConversionCase{"DifferenceOverZeroFlow", ComputeDT, "5", "0", kZeroDivide},
        ConversionCase{"FlowOverNegativeZero", ComputeV, "5", "-0", kZeroDivide},
        ConversionCase{"FlowZeroOverZero", ComputeV, "0", "0", kInvalidOp},
        ConversionCase{"DifferenceZeroOverZero", ComputeDT, "0", "0", kInvalidOp},
        ConversionCase{"NegativeZeroOverZero", ComputeDT, "-0", "0", kInvalidOp},
        // The first text is read, and refused, before the division.
        ConversionCase{"BadFirstText", ComputeV, "abc", "0",
                       "'abc' is not a valid floating point value"},
        ConversionCase{"BadSecondText", ComputeV, "10", "abc",
                       "'abc' is not a valid floating point value"},
        ConversionCase{"BothTextsBadNamesFirst", ComputeQ, "x", "y",
                       "'x' is not a valid floating point value"},
        // 3.6 · 10^4932 is beyond the largest value, before dT is read.
        ConversionCase{"OverflowAtFirstProduct", ComputeV, "1E4929", "abc", kOverflow},
        ConversionCase{"LargeButInRange", ComputeV, "1E4928", "1", "8,6000955566173E4927"},
        ConversionCase{"OverflowAtSecondProduct", ComputeDT, "1", "1E4929", kOverflow},
        ConversionCase{"OverflowAtPowerProduct", ComputeQ, "1E4900", "1E40", kOverflow},
        ConversionCase{"OverflowAtQuotient", ComputeV, "1E4900", "1E-4900", kOverflow},
        // The quotient underflows to a denormal value: no error.
        ConversionCase{"UnderflowToDenormal", ComputeV, "1E-4940", "1", "0"},
        ConversionCase{"DenormalDivisorIsNotZero", ComputeV, "0", "1E-4940", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Conversions, ErrorKinds) {
  EXPECT_THROW(ComputeV("5", "0", U','), EZeroDivide);
  EXPECT_THROW(ComputeV("0", "0", U','), EInvalidOp);
  EXPECT_THROW(ComputeV("1E4929", "1", U','), EOverflow);
  EXPECT_THROW(ComputeV("1E4929", "1", U','), EMathError);
  EXPECT_THROW(ComputeV("x", "1", U','), EConvertError);
}

TEST(Conversions, MarkReadsAndWrites) {
  EXPECT_EQ(ComputeQ("2.5", "20", U'.'), "58.1388888888889");
  EXPECT_THROW(ComputeQ("2,5", "20", U'.'), EConvertError);
}

TEST(Conversions, AgreeWithModelOnGeneratedTexts) {
  using Compute = Extended (*)(std::string_view, std::string_view, char32_t);
  const std::pair<const char*, Compute> operations[] = {
      {"v", VolumeFlow}, {"q", HeatPower}, {"dt", TemperatureDifference}};
  oracle::TextGenerator generator(4186);
  int succeeded = 0;
  for (int k = 0; k < 30000; ++k) {
    const auto& [word, compute] = operations[k % 3];
    const std::string first = generator.Mixed(), second = generator.Mixed();
    const oracle::ModelOutcome expected = oracle::ModelConvert(word, first, second, ',');
    oracle::ModelOutcome actual;
    try {
      actual.value = oracle::BitsOf(compute(first, second, U','));
    } catch (const Exception& error) {
      actual.message = error.message();
    }
    ASSERT_EQ(actual.value, expected.value) << word << " \"" << first << "\" \"" << second << "\"";
    ASSERT_EQ(actual.message, expected.message) << word << " \"" << first << "\" \"" << second << "\"";
    succeeded += actual.value.has_value();
  }
  EXPECT_GT(succeeded, 10000);
}

}  // namespace
}  // namespace orvalis

// SPDX-License-Identifier: MIT
#include "core/errors.h"

#include <gtest/gtest.h>

namespace orvalis {
namespace {

struct PeriodCase {
  const char* name;
  std::string message;
  std::string shown;
  friend void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }
};

class ClosingPeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(ClosingPeriod, AppendedOnlyAfterCodesAboveFullStop) {
  EXPECT_EQ(WithClosingPeriod(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ClosingPeriod,
    testing::Values(PeriodCase{"Letter", "Floating point overflow", "Floating point overflow."},
                    PeriodCase{"FullStop", "Done.", "Done."},
                    PeriodCase{"ClosingParenthesis", "(see above)", "(see above)"},
                    PeriodCase{"Exclamation", "Stop!", "Stop!"},
                    PeriodCase{"Hyphen", "a-", "a-"},  // 0x2D, just below "."
                    PeriodCase{"Slash", "a/", "a/."},  // 0x2F, just above "."
                    PeriodCase{"Colon", "Value:", "Value:."}, PeriodCase{"Digit", "12", "12."},
                    PeriodCase{"Space", "x ", "x "}, PeriodCase{"Apostrophe", "'", "'"},
                    PeriodCase{"ControlCharacter", "x\n", "x\n"},
                    PeriodCase{"NonAscii", "spád", "spád."}, PeriodCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The names the last-resort error box shows: the kinds' own names, the same
// with every compiler.
TEST(ErrorKinds, NamedAsTheKinds) {
  EXPECT_EQ(KindName(ErrorKind::EConvertError), "EConvertError");
  EXPECT_EQ(KindName(ErrorKind::EZeroDivide), "EZeroDivide");
  EXPECT_EQ(KindName(ErrorKind::EInvalidOp), "EInvalidOp");
  EXPECT_EQ(KindName(ErrorKind::EOverflow), "EOverflow");
}

TEST(ErrorKinds, NotANumberQuotesTextWithNulsAndQuotes) {
  const std::string text("1\0'x'", 5);
  const Error error = NotANumber(text);
  EXPECT_EQ(error.kind, ErrorKind::EConvertError);
  EXPECT_EQ(error.message, "'" + text + "' is not a valid floating point value");
}

}  // namespace
}  // namespace orvalis

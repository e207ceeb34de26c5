// SPDX-License-Identifier: MIT
#include "core/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace orvalis {
namespace {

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

// The error box's closing period: "." after a last character whose code is
// above "." (0x2E), none after "." itself or one below it (")", "!", "-", a
// space, a control character); in UTF-8 a non-ASCII character's last byte is
// above 0x2E, as its code is. An empty message stays empty.
TEST(WithClosingPeriod, AfterCodesAboveFullStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"Done.", "Done."},
      {"(see above)", "(see above)"},
      {"Stop!", "Stop!"},
      {"a-", "a-"},   // 0x2D, just below "."
      {"a/", "a/."},  // 0x2F, just above "."
      {"Value:", "Value:."},
      {"Sure?", "Sure?."},
      {"12", "12."},
      {"x ", "x "},
      {"'", "'"},
      {"x\n", "x\n"},
      {"sp\xC3\xA1"
       "d",
       "sp\xC3\xA1"
       "d."},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithClosingPeriod(c.message), c.shown) << c.message;
    EXPECT_EQ(NeedsClosingPeriod(c.message), std::string(c.shown) != c.message) << c.message;
  }
}

}  // namespace
}  // namespace orvalis

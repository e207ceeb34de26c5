// SPDX-License-Identifier: MIT
#include "core/errors.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvalis

// SPDX-License-Identifier: MIT
// The decimal-mark rules: the mark a separator of the regional settings
// gives, and which marks a caller may choose.
#include <gtest/gtest.h>

#include <string>

#include "core/decimal_mark.h"
#include "core/unicode.h"
#include "tests/known_conversions.h"

namespace orvalis {
namespace {

// The table the page's module runs too; not the first of a longer separator.
TEST(DecimalMarkFromSeparator, TheTableOfSeparators) {
  const auto rows = testing_data::TableRows(ORVALIS_DECIMAL_MARKS);
  ASSERT_GT(rows.size(), 5u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(std::u32string(1, DecimalMarkFromSeparator(CodePointsFromUtf8(row[0]))), CodePointsFromUtf8(row[1]))
        << row[0];
  }
}

// With a refused mark a result reads back as another number ("0" makes
// 4051505016722408 of 4,051505016722408), or splits a batch line's field
// (a tab), or cannot be written as UTF-8.
TEST(IsChoosableDecimalMark, RefusesWhatNumbersAndLinesHold) {
  for (const char32_t refused : {U'0',
                                 U'5',
                                 U'9',
                                 U'+',
                                 U'-',
                                 U'E',
                                 U'e',
                                 U' ',
                                 U'\t',
                                 U'\n',
                                 U'\r',
                                 char32_t{0},
                                 char32_t{0x1F},
                                 char32_t{0x7F},
                                 char32_t{0x85},
                                 char32_t{0x9F},
                                 char32_t{0xD800},
                                 char32_t{0xDFFF},
                                 char32_t{0x110000},
                                 char32_t{0xFFFFFFFF}}) {
    EXPECT_FALSE(IsChoosableDecimalMark(refused)) << static_cast<unsigned long>(refused);
  }
  for (const char32_t taken : {U',', U'.', U'\'', U'/', U'd', U'\u00A0', U'\u066B', U'\u2396',
                               U'\uFFFD', U'\U0001F600', char32_t{0x10FFFF}}) {
    EXPECT_TRUE(IsChoosableDecimalMark(taken)) << static_cast<unsigned long>(taken);
  }
}

}  // namespace
}  // namespace orvalis

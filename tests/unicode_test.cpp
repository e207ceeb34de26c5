// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 read and written: the table the page's TextDecoder and
// TextEncoder run too, so both languages replace the same bytes alike.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/known_conversions.h"

namespace orvalis {
namespace {

struct TextRow {
  std::string name;
  std::string direction;
  std::vector<unsigned> from;
  std::vector<unsigned> to;
};

std::vector<unsigned> HexUnits(const std::string& field) {
  std::vector<unsigned> units;
  for (std::size_t start = 0; start < field.size();) {
    std::size_t end = field.find(' ', start);
    if (end == std::string::npos) end = field.size();
    units.push_back(static_cast<unsigned>(std::stoul(field.substr(start, end - start), nullptr, 16)));
    start = end + 1;
  }
  return units;
}

std::vector<TextRow> TextRows() {
  std::vector<TextRow> rows;
  for (const auto& fields : testing_data::TableRows(ORVALIS_UNICODE_TEXTS)) {
    rows.push_back({fields.at(0), fields.at(1), HexUnits(fields.at(2)), HexUnits(fields.at(3))});
  }
  return rows;
}

template <class Text>
Text TextOf(const std::vector<unsigned>& units) {
  Text text;
  for (const unsigned unit : units) text += static_cast<typename Text::value_type>(unit);
  return text;
}

TEST(Unicode, TheTableOfTexts) {
  const std::vector<TextRow> rows = TextRows();
  ASSERT_GT(rows.size(), 10u);
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.direction == "utf16") {
      EXPECT_EQ(Utf8FromUtf16(TextOf<std::u16string>(row.from)), TextOf<std::string>(row.to));
      continue;
    }
    const auto bytes = TextOf<std::string>(row.from);
    const auto units = TextOf<std::u16string>(row.to);
    EXPECT_EQ(Utf16FromUtf8(bytes), units);
    EXPECT_EQ(IsUtf8(bytes), row.direction == "both");
    // Both readers of code points see the same characters.
    EXPECT_EQ(CodePointsFromUtf8(bytes), CodePointsFromUtf16(units));
    if (row.direction == "both") {
      EXPECT_EQ(Utf8FromUtf16(units), bytes);
    }
#if WCHAR_MAX == 0xFFFF
    EXPECT_EQ(WideFromUtf8(bytes), TextOf<std::wstring>(row.to));
    EXPECT_EQ(CodePointsFromWide(TextOf<std::wstring>(row.to)), CodePointsFromUtf16(units));
#endif
  }
}

// A code point beyond U+10FFFF has no UTF-8 and is written as nothing; a
// surrogate as its three bytes, so that a mark of one reads back what it
// wrote (the core reads and writes any mark).
TEST(Utf8Character, BeyondTheLastCodePointNothingASurrogateItsThreeBytes) {
  EXPECT_EQ(Utf8Character(0x110000).bytes(), "");
  EXPECT_FALSE(Utf8Character(0x110000).StartsAt("x", 0));
  EXPECT_EQ(Utf8Character(0xD800).bytes(), "\xED\xA0\x80");
  EXPECT_TRUE(Utf8Character(0xD800).StartsAt("1\xED\xA0\x80" "5", 1));
  EXPECT_EQ(Utf8Character(0x10FFFF).bytes(), "\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace orvalis

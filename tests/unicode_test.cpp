// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 read and written: the table the page's TextDecoder and
// TextEncoder run too, so both languages replace the same bytes alike.
#include "core/unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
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

// A text is a view: what lies beyond its end in memory is no part of it,
// even where it would complete a sequence cut short, as a cell's text ends
// where the next cell's begins in the page's module.
TEST(Unicode, NothingIsReadBeyondAViewsEnd) {
  const std::string bytes = "a\xE2\x82\xAC";  // a€
  const std::string_view cut(bytes.data(), 3);
  EXPECT_EQ(Utf16FromUtf8(cut), u"a\uFFFD");
  EXPECT_EQ(CodePointsFromUtf8(cut), U"a\uFFFD");
  EXPECT_FALSE(IsUtf8(cut));
  EXPECT_EQ(DecodeUtf8(cut, 1).length, 2u);
  EXPECT_FALSE(DecodeUtf8(cut, 1).wellFormed);
  // =LEFT("1😀";2): "1" and the first half of the pair, the second half
  // beside it in memory.
  const std::u16string units = u"1\U0001F600";
  const std::u16string_view half(units.data(), 2);
  EXPECT_EQ(Utf8FromUtf16(half), "1\xEF\xBF\xBD");
  EXPECT_EQ(CodePointsFromUtf16(half), U"1\uFFFD");
}

// A code point that is no Unicode scalar value has no UTF-8: beyond
// U+10FFFF and a surrogate are written as nothing and never match, where
// the scalar values beside them are written.
TEST(Utf8Character, NoScalarValueIsWrittenAsNothing) {
  for (const char32_t none : {U'\x110000', char32_t{0xD800}, char32_t{0xDBFF}, char32_t{0xDC00},
                              char32_t{0xDFFF}, char32_t{0xFFFFFFFF}}) {
    EXPECT_EQ(Utf8Character(none).bytes(), "") << std::hex << static_cast<std::uint32_t>(none);
    EXPECT_FALSE(Utf8Character(none).StartsAt("1\xED\xA0\x80" "5", 1));
  }
  EXPECT_EQ(Utf8Character(0xD7FF).bytes(), "\xED\x9F\xBF");
  EXPECT_EQ(Utf8Character(0xE000).bytes(), "\xEE\x80\x80");
  EXPECT_EQ(Utf8Character(0x10FFFF).bytes(), "\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace orvalis

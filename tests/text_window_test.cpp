// SPDX-License-Identifier: MIT
// Which part of a long text a one-line box holds: the table of cases in
// tests/data/text_window.tsv, which the page's copy of the rule runs too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/text_window.h"

namespace orvalis::design {
namespace {

// Turns rows of a tab-separated table into checks of the window functions. Cases picks the rows of
// one kind, and each test reads their fields by position: kind, name, limits, inputs, then
// expected results. Fields are read with at(), so a row that is too short throws and fails its
// test.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::istringstream stream(text);
  for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
  return fields;
}

std::size_t Number(const std::string& text) { return std::stoul(text); }

// The limits a row names: a front end's, or three numbers.
TextWindowLimits LimitsOf(const std::string& text) {
  if (text == "win32") return kWin32TextWindow;
  if (text == "page") return kPageTextWindow;
  const std::vector<std::string> numbers = Split(text, ',');
  return {Number(numbers.at(0)), Number(numbers.at(1)), Number(numbers.at(2))};
}

// A text of `length` units with a pair at each of `pairs`.
std::u16string TextOf(std::size_t length, const std::string& pairs) {
  std::u16string text(length, u'x');
  if (pairs == "-") return text;
  for (const std::string& at : Split(pairs, ',')) {
    // Pairs overwrite units, so the length stays as given: length 5 with pairs "1" gives x, D83D,
    // DE00, x, x. A pair at the last unit throws.
    text.at(Number(at)) = u'\xD83D';
    text.at(Number(at) + 1) = u'\xDE00';
  }
  return text;
}

std::vector<std::vector<std::string>> Cases(const std::string& kind) {
  std::ifstream file(ORVALIS_TEXT_WINDOW_CASES);
  EXPECT_TRUE(file.is_open()) << ORVALIS_TEXT_WINDOW_CASES;
  std::vector<std::vector<std::string>> cases;
  for (std::string line; std::getline(file, line);) {
    // An empty line must go before Split, which would return no fields and leave front() nothing
    // to read.
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields = Split(line, '\t');
    if (fields.front() == kind) cases.push_back(std::move(fields));
  }
  // Without this, a kind with no rows would let its test pass having checked nothing.
  EXPECT_FALSE(cases.empty()) << kind;
  return cases;
}

TEST(TextWindow, HoldsTheWindowAroundTheCaretNeverSplittingAPair) {
  for (const std::vector<std::string>& c : Cases("window")) {
    SCOPED_TRACE(c.at(1));
    const std::u16string text = TextOf(Number(c.at(3)), c.at(4));
    const TextWindow window =
        WindowAround(std::u16string_view(text), Number(c.at(5)), LimitsOf(c.at(2)));
    EXPECT_EQ(window.start, Number(c.at(6)));
    EXPECT_EQ(window.end, Number(c.at(7)));
  }
}

TEST(TextWindow, MovesNearAnEdgeAndShowsAShortTextWholeAgain) {
  for (const std::vector<std::string>& c : Cases("move")) {
    SCOPED_TRACE(c.at(1));
    EXPECT_EQ(MustMoveWindow(Number(c.at(3)), Number(c.at(4)), Number(c.at(5)), Number(c.at(6)),
                             Number(c.at(7)), LimitsOf(c.at(2))),
              c.at(8) == "yes");
  }
}

}  // namespace
}  // namespace orvalis::design

// SPDX-License-Identifier: MIT
#include "core/batch_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalis {
namespace {

std::vector<std::string> LinesOf(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> lines;
  const auto collect = [&](std::string_view line) { lines.emplace_back(line); };
  BatchLines splitter;
  for (std::string_view piece : pieces) splitter.Feed(piece, collect);
  splitter.Finish(collect);
  return lines;
}

// The line endings: LF, CR LF, a lone CR that is part of the line, and a
// last line without LF that keeps its CR.
constexpr std::string_view kText = "a\tb\r\n\nc\r\rd\n\r\ne\r";
const std::vector<std::string> kLines = {"a\tb", "", "c\r\rd", "", "e\r"};

TEST(BatchLines, LineEndings) { EXPECT_EQ(LinesOf({kText}), kLines); }

// Wherever the text is cut into two or three pieces, even between a CR and
// its LF, the lines are the same.
TEST(BatchLines, CutsBetweenPiecesChangeNothing) {
  for (std::size_t i = 0; i <= kText.size(); ++i) {
    for (std::size_t j = i; j <= kText.size(); ++j) {
      EXPECT_EQ(LinesOf({kText.substr(0, i), kText.substr(i, j - i), kText.substr(j)}), kLines)
          << "cut at " << i << " and " << j;
    }
  }
}

TEST(BatchLines, EmptyTextHasNoLine) {
  EXPECT_TRUE(LinesOf({""}).empty());
  EXPECT_TRUE(LinesOf({}).empty());
}

TEST(BatchText, OneOutputLinePerInputLine) {
  std::string out;
  EXPECT_FALSE(ProcessBatchText("v\t10\t10\r\nv\t5\t0\nq\t1\t10", U',', true, out, [](bool) {}));
  EXPECT_EQ(out,
            "v\t10\t10\t0,86000955566173\t\t3FFEDC299613D08AF26C\n"
            "v\t5\t0\t\tFloating point division by zero.\t\n"
            "q\t1\t10\t11,6277777777778\t\t"
            // 4186 / 360 = 11.6277…, rounded to 64 bits: BA0B60B60B60B60B · 2^-60.
            "4002BA0B60B60B60B60B\n");
}

}  // namespace
}  // namespace orvalis

// SPDX-License-Identifier: MIT
// Batch lines: one conversion per line of text, one line of output each, as
// orvalis-cli --batch and the web page's batch section read and write them.
//
//   in:  OP<TAB>TEXT1<TAB>TEXT2
//   out: OP<TAB>TEXT1<TAB>TEXT2<TAB>RESULT<TAB>MESSAGE[<TAB>BITS]
//
// RESULT and an empty MESSAGE on success; an empty RESULT and the message
// with the error box's closing period on failure. BITS, only when asked for,
// holds the result's 80 bits (ExactBits), empty on failure. A line with
// another number of fields, or an unknown OP, fails with a message of its own
// and keeps the output's shape: fields 1 to 3, missing ones empty.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvalis {

// One line's output, without its line ending, appended to `out`. Returns
// whether the line succeeded.
bool ProcessBatchLine(std::string_view line, char32_t decimalMark, bool exact, std::string& out);

// Cuts text that arrives in pieces into lines: an LF ends a line, a CR right
// before the LF belongs to the line ending, and the last line may lack its LF
// (it then keeps a CR it ends with). Only the part of a line not yet ended is
// kept between pieces.
class BatchLines {
 public:
  // Hands `onLine` each line that `piece` ends, in order.
  template <typename OnLine>
  void Feed(std::string_view piece, OnLine&& onLine) {
    std::size_t start = 0;
    if (!pending_.empty()) {
      const std::size_t lf = piece.find('\n');
      if (lf == std::string_view::npos) {
        pending_.append(piece);
        return;
      }
      pending_.append(piece.substr(0, lf));
      onLine(WithoutCr(pending_));
      start = lf + 1;
    }
    for (std::size_t lf; (lf = piece.find('\n', start)) != std::string_view::npos; start = lf + 1) {
      onLine(WithoutCr(piece.substr(start, lf - start)));
    }
    pending_.assign(piece.substr(start));
  }

  // Hands `onLine` the last line, when the text did not end with an LF.
  template <typename OnLine>
  void Finish(OnLine&& onLine) {
    if (!pending_.empty()) onLine(std::string_view(pending_));
    pending_.clear();
  }

 private:
  static std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::string pending_;
};

// The output for every line of `input`, each ended by an LF, appended to
// `out`; after each line's LF, `lineDone(succeeded)`. Returns whether every
// line succeeded.
template <typename LineDone>
bool ProcessBatchText(std::string_view input, char32_t decimalMark, bool exact, std::string& out,
                      LineDone&& lineDone) {
  bool allSucceeded = true;
  const auto processLine = [&](std::string_view line) {
    const bool succeeded = ProcessBatchLine(line, decimalMark, exact, out);
    out += '\n';
    lineDone(succeeded);
    allSucceeded &= succeeded;
  };
  BatchLines lines;
  lines.Feed(input, processLine);
  lines.Finish(processLine);
  return allSucceeded;
}

}  // namespace orvalis

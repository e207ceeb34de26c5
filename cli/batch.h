// Batch mode: one conversion per line of input, one line of output each.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orvalis {

// Reads lines OP<TAB>TEXT1<TAB>TEXT2 and writes OP<TAB>TEXT1<TAB>TEXT2<TAB>
// RESULT<TAB>MESSAGE for each, with a sixth field, the exact bits, when
// `exact` is set. A line ends at LF; a CR right before the LF belongs to the
// line ending; the last line may lack its LF. Returns whether every line
// succeeded.
bool RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact);

// One line's output, without its line ending, appended to `out`. Returns
// whether the line succeeded.
bool ProcessBatchLine(std::string_view line, char32_t decimalMark, bool exact, std::string& out);

}  // namespace orvalis

// Batch mode: one conversion per line of standard input, one line of output
// each (batch_lines.h says how lines are read and written).
#pragma once

#include <cstdio>

namespace orvalis {

// Reads `input` to its end and writes the output of each of its lines to
// `output`, in order. Returns whether every line succeeded.
bool RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact);

}  // namespace orvalis

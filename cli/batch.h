// SPDX-License-Identifier: MIT
// Batch mode: one conversion per line of standard input, one line of output
// each (batch_lines.h says how lines are read and written).
#pragma once

#include <cstddef>
#include <cstdio>

namespace orvalis {

struct BatchRun {
  bool allSucceeded = true;
  // The errno of a write that failed, 0 when every write succeeded. Reading
  // stops at the first failed write.
  int outputError = 0;
  // The errno of a read that failed, 0 when the input was read to its end.
  // The whole lines read before it are written.
  int inputError = 0;
};

// Writes bytes as fwrite does, with its result.
using Writer = std::size_t (*)(const char* data, std::size_t size, std::FILE* stream);

// Reads `input` to its end and writes the output of each of its lines to
// `output` through `write` (fwrite unless told), in order, flushed at the end.
BatchRun RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact,
                  Writer write = nullptr);

}  // namespace orvalis

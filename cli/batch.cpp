// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_lines.h"

namespace orvalis {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;

std::size_t Fwrite(const char* data, std::size_t size, std::FILE* stream) {
  return std::fwrite(data, 1, size, stream);
}

// Writes all of `text`; the errno of the failure otherwise (EIO when the
// stream gives none).
int WriteAll(Writer write, std::FILE* output, std::string_view text) {
  // Cleared first, so that an errno left by an earlier call is not reported as this write's
  // failure.
  errno = 0;
  if (write(text.data(), text.size(), output) == text.size()) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace

BatchRun RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact,
                  Writer write) {
  if (write == nullptr) write = Fwrite;
  BatchRun run;
  std::string out;
  const auto processLine = [&](std::string_view line) {
    // After a failed write, further lines handed over from the same chunk are dropped; the read
    // loop then stops.
    if (run.outputError != 0) return;
    // `&=` does not short-circuit, so a line is still converted and written after an earlier one
    // failed.
    run.allSucceeded &= ProcessBatchLine(line, decimalMark, exact, out);
    out += '\n';
    // Output gathers across lines and is written once it reaches 65536 bytes, so `out` can exceed
    // that by part of a line.
    if (out.size() >= kChunkSize) {
      run.outputError = WriteAll(write, output, out);
      out.clear();
    }
  };

  BatchLines lines;
  std::vector<char> chunk(kChunkSize);
  while (run.outputError == 0) {
    errno = 0;
    const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), input);
    // A short read is not the end; only a read of 0 bytes is, and ferror then tells a failure from
    // the end of the input.
    if (read == 0) {
      if (std::ferror(input)) run.inputError = errno != 0 ? errno : EIO;
      break;
    }
    lines.Feed(std::string_view(chunk.data(), read), processLine);
  }
  // A line cut off by a failed read is not a line.
  if (run.outputError == 0 && run.inputError == 0) lines.Finish(processLine);
  // Also runs after a failed read, so the results of the whole lines before it still get out.
  if (run.outputError == 0) run.outputError = WriteAll(write, output, out);
  if (run.outputError == 0) {
    // Bytes the stream has buffered may fail to be written only now, after the writes themselves
    // reported success.
    errno = 0;
    if (std::fflush(output) != 0) run.outputError = errno != 0 ? errno : EIO;
  }
  return run;
}

}  // namespace orvalis

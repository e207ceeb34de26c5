#include "batch.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch_lines.h"

namespace orvalis {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;

}  // namespace

bool RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact) {
  bool allSucceeded = true;
  std::string out;
  const auto processLine = [&](std::string_view line) {
    allSucceeded &= ProcessBatchLine(line, decimalMark, exact, out);
    out += '\n';
    if (out.size() >= kChunkSize) {
      std::fwrite(out.data(), 1, out.size(), output);
      out.clear();
    }
  };

  BatchLines lines;
  std::vector<char> chunk(kChunkSize);
  std::size_t read;
  while ((read = std::fread(chunk.data(), 1, chunk.size(), input)) != 0) {
    lines.Feed(std::string_view(chunk.data(), read), processLine);
  }
  lines.Finish(processLine);

  std::fwrite(out.data(), 1, out.size(), output);
  std::fflush(output);
  return allSucceeded;
}

}  // namespace orvalis

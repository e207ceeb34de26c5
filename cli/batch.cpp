#include "batch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "conversions.h"
#include "errors.h"
#include "exact_bits.h"

namespace orvalis {

namespace {

constexpr std::size_t kFieldCount = 3;
constexpr std::size_t kChunkSize = 1 << 16;

// Splits at every tab; fields beyond the third are only counted.
struct Fields {
  std::array<std::string_view, kFieldCount> first{};
  std::size_t count = 0;
};

Fields SplitAtTabs(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view field =
        line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (fields.count < kFieldCount) fields.first[fields.count] = field;
    ++fields.count;
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

void PutLine(std::string& out, const Fields& fields, std::string_view result,
             std::string_view message, bool exact, std::string_view bits) {
  for (std::string_view field : fields.first) {
    out += field;
    out += '\t';
  }
  out += result;
  out += '\t';
  out += message;
  if (exact) {
    out += '\t';
    out += bits;
  }
}

}  // namespace

bool ProcessBatchLine(std::string_view line, char32_t decimalMark, bool exact, std::string& out) {
  const Fields fields = SplitAtTabs(line);
  if (fields.count != kFieldCount) {
    std::string message = "expected 3 tab-separated fields (OP, TEXT1, TEXT2), found ";
    message += std::to_string(fields.count);
    PutLine(out, fields, "", message, exact, "");
    return false;
  }
  const std::optional<Quantity> quantity = QuantityNamed(fields.first[0]);
  if (!quantity) {
    std::string message = "unknown operation '";
    message += fields.first[0];
    message += "'; expected v, q or dt";
    PutLine(out, fields, "", message, exact, "");
    return false;
  }
  const ConversionOutcome outcome =
      Convert(*quantity, fields.first[1], fields.first[2], decimalMark);
  if (outcome.error) {
    PutLine(out, fields, "", WithClosingPeriod(outcome.error->message), exact, "");
    return false;
  }
  PutLine(out, fields, outcome.text, "", exact, exact ? ExactBits(outcome.value) : std::string());
  return true;
}

bool RunBatch(std::FILE* input, std::FILE* output, char32_t decimalMark, bool exact) {
  bool allSucceeded = true;
  std::string pending;  // input not yet ended by LF
  std::string out;
  std::vector<char> chunk(kChunkSize);

  auto processLine = [&](std::string_view line) {
    allSucceeded &= ProcessBatchLine(line, decimalMark, exact, out);
    out += '\n';
    if (out.size() >= kChunkSize) {
      std::fwrite(out.data(), 1, out.size(), output);
      out.clear();
    }
  };

  std::size_t scanned = 0;  // the start of `pending` known to hold no LF
  std::size_t read;
  while ((read = std::fread(chunk.data(), 1, chunk.size(), input)) != 0) {
    pending.append(chunk.data(), read);
    const std::string_view text = pending;
    std::size_t start = 0;
    for (std::size_t lf; (lf = text.find('\n', std::max(start, scanned))) != std::string_view::npos;
         start = lf + 1) {
      std::size_t lineEnd = lf;
      if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
      processLine(text.substr(start, lineEnd - start));
    }
    pending.erase(0, start);
    scanned = pending.size();
  }
  // A last line without its LF keeps any CR it ends with.
  if (!pending.empty()) processLine(pending);

  std::fwrite(out.data(), 1, out.size(), output);
  std::fflush(output);
  return allSucceeded;
}

}  // namespace orvalis

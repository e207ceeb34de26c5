// SPDX-License-Identifier: MIT
#include "core/batch_lines.h"

#include <array>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/exact_bits.h"

namespace orvalis {

namespace {

constexpr std::size_t kFieldCount = 3;

// Splits at every tab; fields beyond the third are only counted.
struct Fields {
  std::array<std::string_view, kFieldCount> first{};
  std::size_t count = 0;
};

// There is always one field more than there are tabs: an empty line has one empty field, and a tab
// at the end adds an empty last field. The fields are views into `line`, which must outlive them.
Fields SplitAtTabs(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view field =
        line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (fields.count < kFieldCount) fields.first[fields.count] = field;
    // Counted even when not stored, so that the message can give the true number.
    ++fields.count;
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// `closing` follows the message: the error box's closing period, written
// straight into the line rather than into a copy of the message.
void PutLine(std::string& out, const Fields& fields, std::string_view result,
             std::string_view message, std::string_view closing, bool exact,
             std::string_view bits) {
  // All three columns are written, missing ones as empty text, so that the result and message keep
  // their places: the line "v" comes out as "v", four tabs and the message.
  for (std::string_view field : fields.first) {
    out += field;
    out += '\t';
  }
  out += result;
  out += '\t';
  out += message;
  out += closing;
  // The bits' column is present on failure too, though empty, so every line has six columns with
  // `exact` and five without.
  if (exact) {
    out += '\t';
    out += bits;
  }
}

}  // namespace

// Appends to `out` without a line feed, which the caller adds. The return value tells whether the
// conversion succeeded; a failure still yields a full line.
bool ProcessBatchLine(std::string_view line, char32_t decimalMark, bool exact, std::string& out) {
  const Fields fields = SplitAtTabs(line);
  // With four fields the message says "found 4", and only the first three are repeated in the
  // output.
  if (fields.count != kFieldCount) {
    std::string message = "expected 3 tab-separated fields (OP, TEXT1, TEXT2), found ";
    message += std::to_string(fields.count);
    PutLine(out, fields, "", message, "", exact, "");
    return false;
  }
  const std::optional<Quantity> quantity = QuantityNamed(fields.first[0]);
  if (!quantity) {
    PutLine(out, fields, "", UnknownOperation(fields.first[0]), "", exact, "");
    return false;
  }
  const ConversionOutcome outcome =
      Convert(*quantity, fields.first[1], fields.first[2], decimalMark);
  if (outcome.error) {
    const std::string& message = outcome.error->message;
    PutLine(out, fields, "", message, NeedsClosingPeriod(message) ? "." : "", exact, "");
    return false;
  }
  // The temporary string of bits lives until the call returns, long enough for the view that
  // PutLine takes of it.
  PutLine(out, fields, outcome.text, "", "", exact,
          exact ? ExactBits(outcome.value) : std::string());
  return true;
}

}  // namespace orvalis

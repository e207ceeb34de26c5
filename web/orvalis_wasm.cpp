// SPDX-License-Identifier: MIT
// The core's interface for the web page, as plain functions of a WebAssembly
// module: the page writes its texts into the module's memory, calls one
// conversion, a batch or the error box's shortening, and reads the output
// back from memory.
//
// Each call's output stays in the module until the next call: a 12-byte
// header of three little-endian 32-bit lengths, then that many bytes of each
// text, one after the other.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_lines.h"
#include "core/conversions.h"
#include "core/decimal_mark.h"
#include "core/errors.h"
#include "core/exact_bits.h"
#include "core/unicode.h"
#include "design/message_shortening.h"
#include "design/sheet_cells.h"
#include "design/window_design.h"
#include "web/sheet_call.h"

#define ORVALIS_EXPORT(name) __attribute__((export_name(#name))) name

namespace {

// WebAssembly is little-endian: the numbers' bytes are those of uint32_t.
static_assert(std::endian::native == std::endian::little);

// The output of the last call: the module's only state, owned by the page's
// one thread (or worker) that calls it.
std::string output;

void AppendNumber(std::string& to, std::size_t number) {
  const auto value = static_cast<std::uint32_t>(number);
  for (int shift = 0; shift < 32; shift += 8) to += static_cast<char>((value >> shift) & 0xFF);
}

// Header and texts, as the file comment says.
const char* Put(std::string_view first, std::string_view second, std::string_view third) {
  output.clear();
  output.reserve(12 + first.size() + second.size() + third.size());
  AppendNumber(output, first.size());
  AppendNumber(output, second.size());
  AppendNumber(output, third.size());
  output += first;
  output += second;
  output += third;
  return output.data();
}

namespace web = orvalis::web;

// The sheet call's output, kept until the next call.
web::SheetCall sheetCall;

}  // namespace

extern "C" {

// Room for `size` bytes that the page fills with a text; freed by
// orvalis_free.
char* ORVALIS_EXPORT(orvalis_alloc)(std::size_t size) {
  return static_cast<char*>(std::malloc(size != 0 ? size : 1));
}

void ORVALIS_EXPORT(orvalis_free)(char* bytes) { std::free(bytes); }

// One conversion: `word` (as orvalis-cli takes it: "v", "q", "dt") names it, the texts are UTF-8,
// `mark` is the decimal mark's code point. Output texts: the result, the
// message with the error box's closing period (empty on success), the 80 bits
// (empty on failure). Null when `word` names no conversion.
const char* ORVALIS_EXPORT(orvalis_compute)(const char* word, std::size_t wordSize,
                                            const char* first, std::size_t firstSize,
                                            const char* second, std::size_t secondSize,
                                            std::uint32_t mark) {
  const std::optional<orvalis::Quantity> quantity =
      orvalis::QuantityNamed(std::string_view(word, wordSize));
  if (!quantity) return nullptr;
  const orvalis::ConversionOutcome outcome =
      orvalis::Convert(*quantity, std::string_view(first, firstSize),
                       std::string_view(second, secondSize), static_cast<char32_t>(mark));
  if (outcome.error) return Put("", orvalis::WithClosingPeriod(outcome.error->message), "");
  return Put(outcome.text, "", orvalis::ExactBits(outcome.value));
}

// What refusing `word` as a conversion's name says, as the first output text.
const char* ORVALIS_EXPORT(orvalis_unknown_operation)(const char* word, std::size_t wordSize) {
  return Put(orvalis::UnknownOperation(std::string_view(word, wordSize)), "", "");
}

// Messages up to this many UTF-16 units show whole in the error box.
int ORVALIS_EXPORT(orvalis_longest_shown_message)() {
  return orvalis::design::kLongestShownMessage;
}

// How the error box shows a message, UTF-8. Output texts: the text it
// shows, UTF-8; the start of each row of its details and the message's end,
// in UTF-16 units, each a 32-bit number, none when the message shows whole;
// nothing. The page hands the message over as UTF-8, as the browser encodes
// it natively, where copying it unit by unit cost the page's script more.
const char* ORVALIS_EXPORT(orvalis_error_box)(const char* message, std::size_t size) {
  namespace design = orvalis::design;
  const std::u16string whole = orvalis::Utf16FromUtf8(std::string_view(message, size));
  std::vector<std::uint32_t> rowStarts;
  if (design::IsShortened(whole)) {
    for (const std::size_t start : design::DetailsRowStarts(whole)) {
      rowStarts.push_back(static_cast<std::uint32_t>(start));
    }
  }
  return Put(
      orvalis::Utf8FromUtf16(design::ShownMessage(whole)),
      std::string_view(reinterpret_cast<const char*>(rowStarts.data()), rowStarts.size() * 4), "");
}

// The decimal mark of a separator from the regional settings (UTF-8), by
// the core's rule, as a code point.
std::uint32_t ORVALIS_EXPORT(orvalis_decimal_mark)(const char* separator, std::size_t size) {
  return orvalis::DecimalMarkFromSeparator(
      orvalis::CodePointsFromUtf8(std::string_view(separator, size)));
}

// The numbers and names of web/sheet_call.h, for JavaScript to read by
// name: as the first output text, "name=number" lines, then a line for each
// error value, "error=NAME", in design::kSheetErrorValues' order.
const char* ORVALIS_EXPORT(orvalis_sheet_layout)() {
  std::string layout;
  const auto line = [&layout](std::string_view name, std::size_t number) {
    layout += name;
    layout += '=';
    layout += std::to_string(number);
    layout += '\n';
  };
  line("shapeBytes", sizeof(web::SheetShape));
  line("cellBytes", sizeof(web::SheetCellRecord));
  line("cellKind", offsetof(web::SheetCellRecord, kind));
  line("cellUnits", offsetof(web::SheetCellRecord, units));
  line("cellNumber", offsetof(web::SheetCellRecord, number));
  line("kindEmpty", static_cast<std::size_t>(web::SheetCellKind::kEmpty));
  line("kindNumber", static_cast<std::size_t>(web::SheetCellKind::kNumber));
  line("kindText", static_cast<std::size_t>(web::SheetCellKind::kText));
  line("kindOther", static_cast<std::size_t>(web::SheetCellKind::kOther));
  line("kindError", static_cast<std::size_t>(web::SheetCellKind::kError));
  line("outputRows", offsetof(web::SheetOutput, rows));
  line("outputColumns", offsetof(web::SheetOutput, columns));
  line("outputAsText", offsetof(web::SheetOutput, asText));
  line("outputKinds", offsetof(web::SheetOutput, kinds));
  line("outputEnds", offsetof(web::SheetOutput, ends));
  line("outputTexts", offsetof(web::SheetOutput, texts));
  line("outputNumbers", offsetof(web::SheetOutput, numbers));
  line("sheetsOwnError", web::kSheetsOwnError);
  for (const orvalis::design::SheetErrorValue& value : orvalis::design::kSheetErrorValues) {
    layout += "error=";
    layout += value.name;
    layout += '\n';
  }
  return Put(layout, "", "");
}

// A spreadsheet function over a sheet's values, as web/sheet_call.h says:
// `word` names it as orvalis_compute takes it, `mark` is the decimal mark's
// code point. Null for an unknown word, or an input of another layout.
const web::SheetOutput* ORVALIS_EXPORT(orvalis_sheet)(const char* word, std::size_t wordSize,
                                                      const unsigned char* cells,
                                                      std::size_t size, std::uint32_t mark) {
  const std::optional<orvalis::Quantity> quantity =
      orvalis::QuantityNamed(std::string_view(word, wordSize));
  if (!quantity) return nullptr;
  return sheetCall.Run(*quantity, cells, size, static_cast<char32_t>(mark));
}

// Batch lines, as orvalis-cli --batch reads them. Output texts: the output
// lines; the numbers of the lines that failed (counted from 0), and the
// offset just past each output line's LF, each as a little-endian 32-bit
// number. The lines are written in place, never copied: the line of a
// 100 MB input is 100 MB of output or more.
const char* ORVALIS_EXPORT(orvalis_batch)(const char* input, std::size_t inputSize,
                                          std::uint32_t mark, int exact) {
  output.assign(12, '\0');
  std::vector<std::uint32_t> failed;
  std::vector<std::uint32_t> ends;
  std::uint32_t lineNumber = 0;
  orvalis::ProcessBatchText(std::string_view(input, inputSize), static_cast<char32_t>(mark),
                            exact != 0, output, [&](bool succeeded) {
                              if (!succeeded) failed.push_back(lineNumber);
                              ends.push_back(static_cast<std::uint32_t>(output.size() - 12));
                              ++lineNumber;
                            });
  const std::size_t linesSize = output.size() - 12;
  const auto appendNumbers = [](const std::vector<std::uint32_t>& numbers) {
    output.append(reinterpret_cast<const char*>(numbers.data()), numbers.size() * 4);
  };
  appendNumbers(failed);
  appendNumbers(ends);
  std::string header;
  AppendNumber(header, linesSize);
  AppendNumber(header, failed.size() * 4);
  AppendNumber(header, ends.size() * 4);
  output.replace(0, 12, header);
  return output.data();
}

}  // extern "C"

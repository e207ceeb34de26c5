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

// One argument of a sheet function as orvalis_sheet receives it.
struct SheetArgument {
  std::size_t rows = 0;
  std::size_t columns = 0;
  // The first of its cells among all three arguments' cells.
  std::size_t first = 0;
};

// The cells of orvalis_sheet's input (web/sheet_call.h), read where they lie.
class SheetInput {
 public:
  // False for an input that is not of the layout, or larger than the
  // bytes it is in. Counted in 64 bits: on wasm32 a size_t product of
  // 65,536 rows and 65,536 columns wraps to 0.
  bool Read(const unsigned char* bytes, std::size_t size) {
    bytes_ = bytes;
    if (size < sizeof(web::SheetShape)) return false;
    web::SheetShape shape;
    std::memcpy(&shape, bytes, sizeof shape);
    std::uint64_t cells = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      SheetArgument& argument = arguments_[k];
      const std::uint64_t rows = shape.extents[k][0];
      const std::uint64_t columns = shape.extents[k][1];
      argument.first = static_cast<std::size_t>(cells);
      cells += rows * columns;
      if (cells > web::kMostSheetCells) return false;
      argument.rows = static_cast<std::size_t>(rows);
      argument.columns = static_cast<std::size_t>(columns);
    }
    const std::uint64_t recordsEnd = sizeof(web::SheetShape) + cells * sizeof(web::SheetCellRecord);
    if (recordsEnd > size) return false;
    textStarts_.resize(static_cast<std::size_t>(cells) + 1);
    std::uint64_t units = 0;
    for (std::size_t k = 0; k < cells; ++k) {
      textStarts_[k] = static_cast<std::size_t>(units);
      units += Record(k).units;
    }
    textStarts_[static_cast<std::size_t>(cells)] = static_cast<std::size_t>(units);
    texts_ = static_cast<std::size_t>(recordsEnd);
    return units <= (size - texts_) / 2;
  }

  const SheetArgument& argument(std::size_t k) const { return arguments_[k]; }

  orvalis::design::SheetCell At(const SheetArgument& argument, std::size_t row,
                                std::size_t column) const {
    using Kind = orvalis::design::SheetCell::Kind;
    const std::size_t k = argument.first + row * argument.columns + column;
    const web::SheetCellRecord record = Record(k);
    const auto* units = reinterpret_cast<const char16_t*>(bytes_ + texts_) + textStarts_[k];
    const std::u16string_view text(units, textStarts_[k + 1] - textStarts_[k]);
    switch (record.kind) {
      case web::SheetCellKind::kEmpty: return {Kind::kEmpty, 0, {}};
      case web::SheetCellKind::kNumber: return {Kind::kNumber, record.number, text};
      case web::SheetCellKind::kText: return {Kind::kText, 0, text};
      case web::SheetCellKind::kError:
        // An error that no spreadsheet has is no value.
        if (record.number >= 0 && record.number < std::size(orvalis::design::kSheetErrorValues)) {
          return {Kind::kError, 0, {},
                  orvalis::design::kSheetErrorValues[static_cast<std::size_t>(record.number)].error};
        }
        return {Kind::kOther, 0, {}};
      case web::SheetCellKind::kOther: break;
    }
    return {Kind::kOther, 0, {}};
  }

 private:
  web::SheetCellRecord Record(std::size_t k) const {
    web::SheetCellRecord record;
    std::memcpy(&record, bytes_ + sizeof(web::SheetShape) + k * sizeof record, sizeof record);
    return record;
  }

  const unsigned char* bytes_ = nullptr;
  SheetArgument arguments_[3];
  // Kept from call to call, as Excel calls once a cell.
  static inline std::vector<std::size_t> textStarts_;
  std::size_t texts_ = 0;
};

web::SheetOutput sheetOutput;
std::vector<unsigned char> sheetKinds;
std::vector<std::uint32_t> sheetEnds;
std::vector<double> sheetNumbers;
std::string sheetTexts;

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

// A spreadsheet function over a sheet's values (design/sheet_cells.h), as
// Excel's add-in calls it, with Excel's shapes: `word` names it as
// orvalis_compute takes it, `mark` is the decimal mark's code point, and
// `cells` holds its three arguments as web/sheet_call.h lays them out.
// Gives where the result lies, a SheetOutput: each element's outcome and
// text, row by row, UTF-8: where the third argument asks for the texts, the
// result or the message; otherwise a result's number, its text with "." as
// its mark only where the page reads the number from it, a #VALUE!'s
// message, and nothing for any other error. Null for an unknown word or an
// input of another layout.
const web::SheetOutput* ORVALIS_EXPORT(orvalis_sheet)(const char* word, std::size_t wordSize,
                                                      const unsigned char* cells,
                                                      std::size_t size, std::uint32_t mark) {
  namespace design = orvalis::design;
  const std::optional<orvalis::Quantity> quantity =
      orvalis::QuantityNamed(std::string_view(word, wordSize));
  SheetInput input;
  if (!quantity || !input.Read(cells, size)) return nullptr;
  const SheetArgument& first = input.argument(0);
  const SheetArgument& second = input.argument(1);
  const SheetArgument& third = input.argument(2);
  // An empty argument gives one value, the error of what no text gives.
  const bool empty =
      first.rows == 0 || first.columns == 0 || second.rows == 0 || second.columns == 0;
  const std::size_t rows =
      empty ? 1 : design::SheetResultExtent(first.rows, second.rows, design::SheetShapes::kExcel);
  const std::size_t columns =
      empty ? 1
            : design::SheetResultExtent(first.columns, second.columns, design::SheetShapes::kExcel);
  // The cell of an argument for an element, or none where it has none.
  const auto cell = [&](const SheetArgument& argument, std::size_t r,
                        std::size_t c) -> std::optional<design::SheetCell> {
    if (empty) return design::SheetCell{design::SheetCell::Kind::kOther, 0, {}};
    const std::optional<std::size_t> row = design::SheetArgumentIndex(argument.rows, r);
    const std::optional<std::size_t> column = design::SheetArgumentIndex(argument.columns, c);
    if (!row || !column) return std::nullopt;
    return input.At(argument, *row, *column);
  };
  sheetKinds.clear();
  sheetEnds.clear();
  sheetNumbers.clear();
  sheetTexts.clear();
  const bool asText =
      third.rows > 0 && third.columns > 0 && design::SheetAsTextWanted(input.At(third, 0, 0));
  const orvalis::Utf8Character decimalMark(static_cast<char32_t>(mark));
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::optional<design::SheetCell> a = cell(first, r, c);
      const std::optional<design::SheetCell> b = cell(second, r, c);
      const design::SheetOutcome outcome =
          a && b ? design::SheetConversion(*quantity, *a, *b, static_cast<char32_t>(mark))
                 : design::SheetOutcome{design::SheetError::kNotAvailable, {}, true};
      sheetKinds.push_back(web::SheetOutcomeByte(outcome));
      const std::optional<double> number =
          asText || outcome.error
              ? std::nullopt
              : design::SheetResultNumberAtOnce(outcome.text, static_cast<char32_t>(mark));
      sheetNumbers.push_back(number ? *number : __builtin_nan(""));
      if (asText || outcome.error == design::SheetError::kValue) {
        sheetTexts += outcome.text;
      } else if (!outcome.error && !number) {
        // For the page to read as a number: with ".", as JavaScript reads one.
        const std::string_view text = outcome.text;
        for (std::size_t k = 0; k < text.size();) {
          if (decimalMark.StartsAt(text, k)) {
            sheetTexts += '.';
            k += decimalMark.bytes().size();
          } else {
            sheetTexts += text[k++];
          }
        }
      }
      sheetEnds.push_back(static_cast<std::uint32_t>(sheetTexts.size()));
    }
  }
  sheetOutput = {static_cast<std::uint32_t>(rows),
                 static_cast<std::uint32_t>(columns),
                 asText,
                 sheetKinds.data(),
                 sheetEnds.data(),
                 sheetTexts.data(),
                 sheetNumbers.data()};
  return &sheetOutput;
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

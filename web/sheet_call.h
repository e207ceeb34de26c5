// SPDX-License-Identifier: MIT
// The bytes the page's JavaScript and the module's orvalis_sheet exchange
// for a spreadsheet function, stated once: the module reads and writes them
// by these, and hands JavaScript the same numbers and names
// (orvalis_sheet_layout), which web/orvalis_core.js reads by name.
//
// The input, little-endian: a shape, then a record for every cell of the
// three arguments, argument after argument and row by row, then the cells'
// texts, UTF-16 units one text after the other (a number's is its shortest
// text, with ".").
//
// The output: a SheetOutput, which points at the module's own memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/conversions.h"
#include "design/sheet_cells.h"

namespace orvalis::web {

// Each argument's rows and columns; the third's 1 and 1, or 0 and 0 when it
// is left out.
struct SheetShape {
  std::uint32_t extents[3][2];
};
static_assert(sizeof(SheetShape) == 24);

// What a cell is, in its record.
enum class SheetCellKind : std::uint32_t { kEmpty, kNumber, kText, kOther, kError };

struct SheetCellRecord {
  SheetCellKind kind;
  // Its text's length in UTF-16 units.
  std::uint32_t units;
  // A number's value; an error cell's error, by its place in
  // design::kSheetErrorValues.
  double number;
};
static_assert(sizeof(SheetCellRecord) == 16 && offsetof(SheetCellRecord, units) == 4 &&
              offsetof(SheetCellRecord, number) == 8);

// The most cells an input may hold: a count of 32-bit records within
// WebAssembly's 4 GiB, so that no product of extents counted in 64 bits
// passes for a smaller one.
inline constexpr std::uint64_t kMostSheetCells = (std::uint64_t{1} << 32) / sizeof(SheetCellRecord);

// The most elements a result may have, within what the module's memory
// holds with room to spare: a whole column of 2^20 rows 16 times. A larger
// one is #NUM!, in the text form too.
inline constexpr std::uint64_t kMostSheetElements = std::uint64_t{1} << 24;

// An element's outcome, one byte: 0 a result; otherwise 1 + the error's
// place in design::kSheetErrorValues, with kSheetsOwnError added where the
// error is not the window's (an error cell's, no element, a result too
// large), which the text form gives too.
inline constexpr unsigned char kSheetsOwnError = 0x80;
constexpr unsigned char SheetOutcomeByte(const design::SheetOutcome& outcome) {
  if (!outcome.error) return 0;
  return static_cast<unsigned char>((1 + static_cast<unsigned>(*outcome.error)) |
                                    (outcome.sheetsOwn ? kSheetsOwnError : 0));
}
static_assert(std::size(design::kSheetErrorValues) < kSheetsOwnError - 1);

// What orvalis_sheet gives, where the page reads it: its texts in place,
// and no copy of the header's: a call of one cell is a call of a cell of
// Excel's, made 10^5 times for a column.
struct SheetOutput {
  std::uint32_t rows;
  std::uint32_t columns;
  // Whether the third argument asks for the texts.
  std::uint32_t asText;
  // An outcome byte for each element.
  const unsigned char* kinds;
  // The end of each element's text in `texts`.
  const std::uint32_t* ends;
  const char* texts;
  // For each element, where the texts are not asked for: a result's
  // number, read at once (SheetResultNumberAtOnce), else NaN, and the page
  // reads the result's text; its text is written only then, and for
  // #VALUE!, the message Excel shows with it.
  const double* numbers;
};

// A spreadsheet function over a sheet's values (design/sheet_cells.h), as
// Excel's add-in calls it through the module, with Excel's shapes: `cells`
// holds its three arguments as this file lays them out, `mark` is the
// decimal mark. Gives where the result lies, valid until the next call:
// each element's outcome and text, row by row, UTF-8: where the third
// argument asks for the texts, the result or the message; otherwise a
// result's number, its text with "." as its mark only where the page reads
// the number from it, a #VALUE!'s message, and nothing for any other
// error. Null for an input of another layout, or larger than its bytes.
class SheetCall {
 public:
  const SheetOutput* Run(Quantity quantity, const unsigned char* cells, std::size_t size,
                         char32_t mark);

 private:
  SheetOutput output_{};
  std::vector<unsigned char> kinds_;
  std::vector<std::uint32_t> ends_;
  std::vector<double> numbers_;
  std::string texts_;
};

}  // namespace orvalis::web

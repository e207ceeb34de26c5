// SPDX-License-Identifier: MIT
// What the spreadsheet functions ORVALIS.V, ORVALIS.Q and ORVALIS.DT do with
// a sheet's values, the same in every spreadsheet (LibreOffice Calc's
// component, Excel's add-in through the page's module): what a cell hands
// the Orvalis window to read, what a function gives back for one row as a
// number or as text, whether the third argument asks for the text, and the
// shape of a result over ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/conversions.h"

namespace orvalis::design {

// The spreadsheets' error values: those a function gives for the window's
// errors, #N/A where Excel's arithmetic has no element, and those a cell may
// hold and a function hands on.
enum class SheetError : std::uint8_t {
  kValue,           // a text that is not a number, or a value no text gives
  kDivisionByZero,  // the window's division by zero
  kNumber,          // zero divided by zero, an overflow, a result whose digits no double holds
  kNotAvailable,    // in Excel, an element beyond the smaller of two extents
  kReference,
  kName,
  kNull,
};

// Each error value, in SheetError's order: the one table that every front
// end's names and codes for them come from.
struct SheetErrorValue {
  SheetError error;
  // As a cell shows it, in Calc and in Excel.
  std::string_view shown;
  // As the page's module names it to JavaScript: the name of its code in
  // Excel's CustomFunctions.ErrorCode.
  std::string_view name;
  // Calc's FormulaError code, which a cell's error gives (Err:519 shows as
  // #VALUE!).
  std::uint32_t calcCode;
};
inline constexpr SheetErrorValue kSheetErrorValues[] = {
    {SheetError::kValue, "#VALUE!", "invalidValue", 519},
    {SheetError::kDivisionByZero, "#DIV/0!", "divisionByZero", 532},
    {SheetError::kNumber, "#NUM!", "invalidNumber", 503},
    {SheetError::kNotAvailable, "#N/A", "notAvailable", 0x7FFF},
    {SheetError::kReference, "#REF!", "invalidReference", 524},
    {SheetError::kName, "#NAME?", "invalidName", 525},
    {SheetError::kNull, "#NULL!", "nullReference", 521},
};

constexpr bool SheetErrorValuesInOrder() {
  for (std::size_t k = 0; k < std::size(kSheetErrorValues); ++k) {
    if (static_cast<std::size_t>(kSheetErrorValues[k].error) != k) return false;
  }
  return true;
}
static_assert(SheetErrorValuesInOrder(), "kSheetErrorValues is indexed by SheetError");

constexpr const SheetErrorValue& SheetErrorValueOf(SheetError error) {
  return kSheetErrorValues[static_cast<std::size_t>(error)];
}

// One value of an argument, as a spreadsheet hands it over.
struct SheetCell {
  enum class Kind : std::uint8_t { kEmpty, kNumber, kText, kOther, kError };
  Kind kind = Kind::kEmpty;
  double number = 0;
  // A text's units; in the page's module, a number's shortest text too,
  // with "." as its point.
  std::u16string_view text;
  // A cell's error value, which the function hands on (Excel's; Calc hands
  // an add-in no error cell).
  SheetError error = SheetError::kValue;
};

// A function's number: the double, or the error value.
struct SheetNumber {
  std::optional<SheetError> error;
  double number = 0;
};

// The text the Orvalis window would read for a cell, in UTF-8: a text as it
// is; a number as the shortest text that gives back its double, with
// `decimalMark`; an empty cell as "0", which the spreadsheets' own
// formulas take it for, and so an empty text, which is how Calc hands over
// an empty cell of a range. None for any other kind of value. In the page's
// module a number comes with its shortest text, with ".", as JavaScript
// writes it (web/orvalis_core.js), and is read as that.
std::optional<std::string> SheetArgumentText(const SheetCell& cell, char32_t decimalMark);

// A function's outcome for one row, before it is a number or a text: the
// error, if any, and the text, UTF-8: the window's result, or the error's
// message as the window's error box shows it (a long one shortened, by
// design/message_shortening.h, so that no element of a range holds a
// message that quotes a text of megabytes), or nothing for a value no text
// gives. An error cell's own error value (the first argument's first, as in
// the spreadsheets' arithmetic) is handed on with no text, and the text form
// gives it too: it is the sheet's, not the window's.
struct SheetOutcome {
  std::optional<SheetError> error;
  std::string text;
  bool sheetsOwn = false;
};
SheetOutcome SheetConversion(Quantity quantity, const SheetCell& first, const SheetCell& second,
                             char32_t decimalMark);
// The same from the texts the window reads for the two cells
// (SheetArgumentText), for a caller that reads a cell once for many rows.
SheetOutcome SheetConversionOfTexts(Quantity quantity, const std::optional<std::string>& first,
                                    const std::optional<std::string>& second,
                                    char32_t decimalMark);

// The double nearest to a result the window writes with `decimalMark`
// ("4,30004777830865", "8,6000955566173E-300"), or none where no double
// holds its digits: beyond the doubles' range, or below the least normal
// double (2.2250738585072014E-308), where a double has fewer bits the
// smaller it is and soon fewer than the result's 15 digits: 1E-320 holds
// only 4 (a Calc cell would show 1,1625E-320 for 1,16277777777778E-320).
// The rule is the spreadsheets' (Calc's and Excel's), and the page's
// module's reader (web/orvalis_core.js, resultNumber) follows it too.
// The page's module has none (LLVM 19's libc++ for WebAssembly has no
// from_chars for a double): the page reads the results that
// SheetResultNumberAtOnce does not, and tests/data/sheet_results.tsv holds
// the cases both ways must give alike.
std::optional<double> SheetResultNumber(std::string_view text, char32_t decimalMark);

// The same double, at once, for a result of the usual kind: its digits (at
// most 15, so a whole number below 2^53, a double exactly) and its exponent
// counted from the last digit, within 22 (10^22 is a double exactly), make
// it in one rounded multiplication or division (Clinger's fast path). None
// for any other result, and for a text that is no result.
std::optional<double> SheetResultNumberAtOnce(std::string_view text, char32_t decimalMark);

// What a function gives as a number for one row: the double nearest to the
// window's result; or the error value of the window's error (#VALUE! for a
// text that is not a number, #DIV/0! for a division by zero, #NUM! for zero
// divided by zero and an overflow) or #NUM! for a result whose digits no
// double holds (SheetResultNumber).
SheetNumber SheetNumberAnswer(Quantity quantity, const SheetCell& first, const SheetCell& second,
                              char32_t decimalMark);
// The same, of an outcome.
SheetNumber SheetNumberOf(const SheetOutcome& outcome, char32_t decimalMark);

// What a function gives as text for one row: the window's result, or the
// error's message as the window's error box shows it; empty for a value no
// text gives.
std::u16string SheetTextAnswer(Quantity quantity, const SheetCell& first, const SheetCell& second,
                               char32_t decimalMark);
// The same, of an outcome.
std::u16string SheetTextOf(const SheetOutcome& outcome);

// Whether the third argument asks for the text: TRUE, a number other than
// 0, or the text "TRUE" or "PRAVDA" in any case. Left out, it is empty.
bool SheetAsTextWanted(const SheetCell& third);

// How a spreadsheet's own operators pair two arrays of different extents
// (=A1:A3*B1:B2): an extent of 1 repeats along the other in both; otherwise
// Calc takes the smaller extent (lcl_GetMinExtent) and shows #N/A in the
// formula's area beyond it, and Excel takes the larger, with #N/A in each
// element the smaller has none for. tests/data/sheet_shapes.tsv holds the
// cases.
enum class SheetShapes : std::uint8_t { kCalc, kExcel };

// How many rows (or columns) a result over two arguments of `a` and `b`
// rows (columns) has.
constexpr std::size_t SheetResultExtent(std::size_t a, std::size_t b, SheetShapes shapes) {
  if (a == 1) return b;
  if (b == 1) return a;
  return (shapes == SheetShapes::kCalc) == (a < b) ? a : b;
}

// The row (column) of an argument of `extent` rows (columns) that gives
// the result's `index`; none where it has none (Excel's #N/A).
constexpr std::optional<std::size_t> SheetArgumentIndex(std::size_t extent, std::size_t index) {
  if (extent == 1) return 0;
  if (index < extent) return index;
  return std::nullopt;
}

}  // namespace orvalis::design

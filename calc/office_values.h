// SPDX-License-Identifier: MIT
// The office's values as the spreadsheet functions read them: an argument of
// sequence<sequence<any>> as rows of cells (design/sheet_cells.h), read in
// place. Only the binary environment's structures are read here, and none of
// sal's or cppu's functions is called, so the fuzzers read the same code on
// values they make themselves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <rtl/ustring.h>
#include <sal/types.h>
#include <typelib/typeclass.h>
#include <typelib/typedescription.h>
#include <uno/any2.h>
#include <uno/sequence2.h>

#include "design/sheet_cells.h"

namespace orvalis::calc {

static_assert(sizeof(sal_Unicode) == sizeof(char16_t), "UNO strings are UTF-16");

inline std::u16string_view View(const rtl_uString* text) {
  return {reinterpret_cast<const char16_t*>(text->buffer), static_cast<std::size_t>(text->length)};
}

// One value of an argument, as a sheet's value of design/sheet_cells.h. A
// text stays the argument's, which outlives the cell. A type no sheet's
// value has is no value.
design::SheetCell CellOf(const uno_Any& value);

// An argument of sequence<sequence<any>>: rows of cells.
class Cells {
 public:
  explicit Cells(const uno_Sequence* rows) : rows_(rows) {
    columns_ = rows_->nElements > 0 ? Row(0)->nElements : 0;
  }
  std::size_t rows() const { return static_cast<std::size_t>(rows_->nElements); }
  std::size_t columns() const { return static_cast<std::size_t>(columns_); }
  bool single() const { return rows() == 1 && columns() == 1; }

  design::SheetCell At(std::size_t row, std::size_t column) const {
    const uno_Sequence* cells = Row(row);
    if (column >= static_cast<std::size_t>(cells->nElements)) return {design::SheetCell::Kind::kOther, 0, {}};
    return CellOf(reinterpret_cast<const uno_Any*>(cells->elements)[column]);
  }

 private:
  const uno_Sequence* Row(std::size_t row) const {
    return reinterpret_cast<uno_Sequence* const*>(rows_->elements)[row];
  }

  const uno_Sequence* rows_;
  sal_Int32 columns_;
};

// The texts the window reads of an argument's cells, each read where its
// element is made; a cell that every element takes (an argument of one
// cell) is read once, so that a text of megabytes beside a column is not
// read again for every row.
class ArgumentTexts {
 public:
  ArgumentTexts(const Cells& cells, char32_t decimalMark)
      : cells_(cells), decimalMark_(decimalMark) {
    if (cells_.single()) once_ = design::SheetArgumentText(cells_.At(0, 0), decimalMark_);
  }

  // The text for the result's element at `row`, `column`, in `scratch`
  // unless it was read once.
  const std::optional<std::string>& At(std::size_t row, std::size_t column,
                                       std::optional<std::string>& scratch) const {
    if (cells_.single()) return once_;
    // Calc's shapes take the smaller extent: every element has its cell.
    scratch = design::SheetArgumentText(
        cells_.At(*design::SheetArgumentIndex(cells_.rows(), row),
                  *design::SheetArgumentIndex(cells_.columns(), column)),
        decimalMark_);
    return scratch;
  }

 private:
  const Cells& cells_;
  const char32_t decimalMark_;
  std::optional<std::string> once_;
};

}  // namespace orvalis::calc

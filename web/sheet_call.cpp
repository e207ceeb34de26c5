// SPDX-License-Identifier: MIT
#include "web/sheet_call.h"

#include <cstring>
#include <string_view>

#include "core/unicode.h"

namespace orvalis::web {

namespace {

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
    if (size < sizeof(SheetShape)) return false;
    SheetShape shape;
    std::memcpy(&shape, bytes, sizeof shape);
    std::uint64_t cells = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      SheetArgument& argument = arguments_[k];
      const std::uint64_t rows = shape.extents[k][0];
      const std::uint64_t columns = shape.extents[k][1];
      argument.first = static_cast<std::size_t>(cells);
      cells += rows * columns;
      if (cells > kMostSheetCells) return false;
      argument.rows = static_cast<std::size_t>(rows);
      argument.columns = static_cast<std::size_t>(columns);
    }
    const std::uint64_t recordsEnd = sizeof(SheetShape) + cells * sizeof(SheetCellRecord);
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
    const SheetCellRecord record = Record(k);
    const auto* units = reinterpret_cast<const char16_t*>(bytes_ + texts_) + textStarts_[k];
    const std::u16string_view text(units, textStarts_[k + 1] - textStarts_[k]);
    switch (record.kind) {
      case SheetCellKind::kEmpty: return {Kind::kEmpty, 0, {}};
      case SheetCellKind::kNumber: return {Kind::kNumber, record.number, text};
      case SheetCellKind::kText: return {Kind::kText, 0, text};
      case SheetCellKind::kError:
        // An error that no spreadsheet has is no value.
        if (record.number >= 0 && record.number < std::size(orvalis::design::kSheetErrorValues)) {
          return {Kind::kError, 0, {},
                  orvalis::design::kSheetErrorValues[static_cast<std::size_t>(record.number)].error};
        }
        return {Kind::kOther, 0, {}};
      case SheetCellKind::kOther: break;
    }
    return {Kind::kOther, 0, {}};
  }

 private:
  SheetCellRecord Record(std::size_t k) const {
    SheetCellRecord record;
    std::memcpy(&record, bytes_ + sizeof(SheetShape) + k * sizeof record, sizeof record);
    return record;
  }

  const unsigned char* bytes_ = nullptr;
  SheetArgument arguments_[3];
  // Kept from call to call, as Excel calls once a cell.
  static inline std::vector<std::size_t> textStarts_;
  std::size_t texts_ = 0;
};

}  // namespace

const SheetOutput* SheetCall::Run(Quantity quantity, const unsigned char* cells, std::size_t size,
                                  char32_t mark) {
  SheetInput input;
  if (!input.Read(cells, size)) return nullptr;
  const SheetArgument& first = input.argument(0);
  const SheetArgument& second = input.argument(1);
  const SheetArgument& third = input.argument(2);
  // An empty argument gives one value, the error of what no text gives.
  const bool empty =
      first.rows == 0 || first.columns == 0 || second.rows == 0 || second.columns == 0;
  std::size_t rows =
      empty ? 1 : design::SheetResultExtent(first.rows, second.rows, design::SheetShapes::kExcel);
  std::size_t columns =
      empty ? 1
            : design::SheetResultExtent(first.columns, second.columns, design::SheetShapes::kExcel);
  // A result beyond what the module's memory holds (a whole column crossed
  // with a whole row) is one #NUM!, at once, as where no memory is left.
  const bool tooLarge = std::uint64_t{rows} * columns > kMostSheetElements;
  // The cell of an argument for an element, or none where it has none.
  const auto cell = [&](const SheetArgument& argument, std::size_t r,
                        std::size_t c) -> std::optional<design::SheetCell> {
    if (empty) return design::SheetCell{design::SheetCell::Kind::kOther, 0, {}};
    const std::optional<std::size_t> row = design::SheetArgumentIndex(argument.rows, r);
    const std::optional<std::size_t> column = design::SheetArgumentIndex(argument.columns, c);
    if (!row || !column) return std::nullopt;
    return input.At(argument, *row, *column);
  };
  kinds_.clear();
  ends_.clear();
  numbers_.clear();
  texts_.clear();
  if (tooLarge) {
    rows = columns = 1;
    kinds_.push_back(SheetOutcomeByte({design::SheetError::kNumber, {}, true}));
    ends_.push_back(0);
    numbers_.push_back(__builtin_nan(""));
  }
  const bool asText =
      third.rows > 0 && third.columns > 0 && design::SheetAsTextWanted(input.At(third, 0, 0));
  const Utf8Character decimalMark(mark);
  for (std::size_t r = 0; r < (tooLarge ? 0 : rows); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::optional<design::SheetCell> a = cell(first, r, c);
      const std::optional<design::SheetCell> b = cell(second, r, c);
      const design::SheetOutcome outcome =
          a && b ? design::SheetConversion(quantity, *a, *b, mark)
                 : design::SheetOutcome{design::SheetError::kNotAvailable, {}, true};
      kinds_.push_back(SheetOutcomeByte(outcome));
      const std::optional<double> number =
          asText || outcome.error
              ? std::nullopt
              : design::SheetResultNumberAtOnce(outcome.text, mark);
      numbers_.push_back(number ? *number : __builtin_nan(""));
      if (asText || outcome.error == design::SheetError::kValue) {
        texts_ += outcome.text;
      } else if (!outcome.error && !number) {
        // For the page to read as a number: with ".", as JavaScript reads one.
        const std::string_view text = outcome.text;
        for (std::size_t k = 0; k < text.size();) {
          if (decimalMark.StartsAt(text, k)) {
            texts_ += '.';
            k += decimalMark.bytes().size();
          } else {
            texts_ += text[k++];
          }
        }
      }
      ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
    }
  }
  output_ = {static_cast<std::uint32_t>(rows),
                 static_cast<std::uint32_t>(columns),
                 asText,
                 kinds_.data(),
                 ends_.data(),
                 texts_.data(),
                 numbers_.data()};
  return &output_;
}

}  // namespace orvalis::web

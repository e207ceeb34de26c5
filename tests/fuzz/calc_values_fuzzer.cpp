// SPDX-License-Identifier: MIT
// The Calc component's reading of the office's values (calc/office_values.h)
// on values made here as LibreOffice's binary environment lays them out:
// arguments of sequence<sequence<any>> of any shape, ragged or empty, their
// anys of every type class with any value, texts of any units. Every element
// of the result is read, and the argument read once for every element (an
// argument of one cell) gives what reading each cell gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/office_values.h"
#include "design/sheet_cells.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using orvalis::fuzz::Require;

// The fuzzer's bytes, taken one by one; zeros once they are used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The type classes an any may hold; those beyond the sheet's values read
// as no value.
constexpr typelib_TypeClass kClasses[] = {
    typelib_TypeClass_VOID,          typelib_TypeClass_DOUBLE,   typelib_TypeClass_FLOAT,
    typelib_TypeClass_BOOLEAN,       typelib_TypeClass_BYTE,     typelib_TypeClass_SHORT,
    typelib_TypeClass_UNSIGNED_SHORT, typelib_TypeClass_LONG,    typelib_TypeClass_UNSIGNED_LONG,
    typelib_TypeClass_HYPER,         typelib_TypeClass_UNSIGNED_HYPER, typelib_TypeClass_STRING,
    typelib_TypeClass_SEQUENCE,      typelib_TypeClass_INTERFACE, typelib_TypeClass_CHAR,
};

// Values of the office's layout, owned by one call.
class Made {
 public:
  typelib_TypeDescriptionReference* Type(typelib_TypeClass typeClass) {
    types_.emplace_back();
    std::memset(&types_.back(), 0, sizeof(typelib_TypeDescriptionReference));
    types_.back().eTypeClass = typeClass;
    return &types_.back();
  }

  // A block of `size` bytes, zeroed, as the office's allocator gives one.
  void* Block(std::size_t size) {
    blocks_.emplace_back(new unsigned char[size == 0 ? 1 : size]());
    return blocks_.back().get();
  }

  uno_Any Any(Bytes& bytes) {
    uno_Any any{};
    any.pType = Type(kClasses[bytes.Next() % std::size(kClasses)]);
    if (any.pType->eTypeClass == typelib_TypeClass_STRING) {
      const std::size_t units = bytes.Next() % 24;
      auto* text = static_cast<rtl_uString*>(
          Block(offsetof(rtl_uString, buffer) + (units + 1) * sizeof(sal_Unicode)));
      text->refCount = 1;
      text->length = static_cast<sal_Int32>(units);
      for (std::size_t k = 0; k < units; ++k) {
        // Digits, marks, signs and letters most of the time; any unit now and then.
        static constexpr char16_t kUnits[] = u"0123456789,.-+Ee x";
        const std::uint8_t pick = bytes.Next();
        text->buffer[k] = pick < 200 ? kUnits[pick % (std::size(kUnits) - 1)]
                                     : static_cast<char16_t>(pick << 8 | bytes.Next());
      }
      auto** slot = static_cast<rtl_uString**>(Block(sizeof(rtl_uString*)));
      *slot = text;
      any.pData = slot;
    } else {
      // Eight bytes of value, enough for any of the numbers' classes.
      auto* value = static_cast<unsigned char*>(Block(8));
      for (std::size_t k = 0; k < 8; ++k) value[k] = bytes.Next();
      any.pData = value;
    }
    return any;
  }

  // sequence<sequence<any>> of up to 5 rows, each of its own length.
  uno_Sequence* Argument(Bytes& bytes) {
    const std::size_t rows = bytes.Next() % 6;
    auto* whole = static_cast<uno_Sequence*>(
        Block(offsetof(uno_Sequence, elements) + rows * sizeof(uno_Sequence*)));
    whole->nRefCount = 1;
    whole->nElements = static_cast<sal_Int32>(rows);
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t columns = bytes.Next() % 5;
      auto* row = static_cast<uno_Sequence*>(
          Block(offsetof(uno_Sequence, elements) + columns * sizeof(uno_Any)));
      row->nRefCount = 1;
      row->nElements = static_cast<sal_Int32>(columns);
      for (std::size_t c = 0; c < columns; ++c) {
        reinterpret_cast<uno_Any*>(row->elements)[c] = Any(bytes);
      }
      reinterpret_cast<uno_Sequence**>(whole->elements)[r] = row;
    }
    return whole;
  }

 private:
  // A deque, whose elements stay where they are as it grows.
  std::deque<typelib_TypeDescriptionReference> types_;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  namespace design = orvalis::design;
  Bytes bytes(data, size);
  Made made;
  const Quantity quantity = kConversions[bytes.Next() % kConversions.size()].quantity;
  const char32_t mark = bytes.Next() % 2 == 0 ? U',' : U'.';
  const calc::Cells first(made.Argument(bytes));
  const calc::Cells second(made.Argument(bytes));
  const std::size_t rows =
      design::SheetResultExtent(first.rows(), second.rows(), design::SheetShapes::kCalc);
  const std::size_t columns =
      design::SheetResultExtent(first.columns(), second.columns(), design::SheetShapes::kCalc);
  if (rows == 0 || columns == 0) return 0;
  const calc::ArgumentTexts firstTexts(first, mark);
  const calc::ArgumentTexts secondTexts(second, mark);
  std::optional<std::string> scratch[2];
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const design::SheetCell a = first.At(*design::SheetArgumentIndex(first.rows(), r),
                                           *design::SheetArgumentIndex(first.columns(), c));
      const design::SheetCell b = second.At(*design::SheetArgumentIndex(second.rows(), r),
                                            *design::SheetArgumentIndex(second.columns(), c));
      const design::SheetOutcome read = design::SheetConversionOfTexts(
          quantity, firstTexts.At(r, c, scratch[0]), secondTexts.At(r, c, scratch[1]), mark);
      const design::SheetOutcome each = design::SheetConversion(quantity, a, b, mark);
      Require(read.error == each.error && read.text == each.text,
              "a cell read once gives otherwise than each cell read");
    }
  }
  return 0;
}

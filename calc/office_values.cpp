// SPDX-License-Identifier: MIT
#include "calc/office_values.h"

namespace orvalis::calc {

// The any's type class decides how the bytes behind `pData` are read; every number type becomes a
// double, and a type not listed becomes kOther.
design::SheetCell CellOf(const uno_Any& value) {
  using Kind = design::SheetCell::Kind;
  const void* data = value.pData;
  switch (value.pType->eTypeClass) {
    case typelib_TypeClass_VOID: return {};
    case typelib_TypeClass_DOUBLE: return {Kind::kNumber, *static_cast<const double*>(data), {}};
    case typelib_TypeClass_FLOAT: return {Kind::kNumber, *static_cast<const float*>(data), {}};
    case typelib_TypeClass_BOOLEAN:
      return {Kind::kNumber, *static_cast<const sal_Bool*>(data) ? 1.0 : 0.0, {}};
    case typelib_TypeClass_BYTE:
      // The byte is signed: 0xFF is read as -1.
      return {Kind::kNumber, double(*static_cast<const sal_Int8*>(data)), {}};
    case typelib_TypeClass_SHORT:
      return {Kind::kNumber, double(*static_cast<const sal_Int16*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_SHORT:
      return {Kind::kNumber, double(*static_cast<const sal_uInt16*>(data)), {}};
    case typelib_TypeClass_LONG:
      return {Kind::kNumber, double(*static_cast<const sal_Int32*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_LONG:
      return {Kind::kNumber, double(*static_cast<const sal_uInt32*>(data)), {}};
    case typelib_TypeClass_HYPER:
      // A double holds whole numbers exactly up to 2^53, so a larger hyper may be rounded:
      // 9007199254740993 becomes 9007199254740992.
      return {Kind::kNumber, double(*static_cast<const sal_Int64*>(data)), {}};
    case typelib_TypeClass_UNSIGNED_HYPER:
      return {Kind::kNumber, double(*static_cast<const sal_uInt64*>(data)), {}};
    case typelib_TypeClass_STRING:
      // For a string, `pData` points to the string pointer, not to the string, hence the extra
      // dereference; the characters are not copied.
      return {Kind::kText, 0, View(*static_cast<rtl_uString* const*>(data))};
    default: return {Kind::kOther, 0, {}};
  }
}

}  // namespace orvalis::calc

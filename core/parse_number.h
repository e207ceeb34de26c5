// Reading a number from the text of an edit box.
#pragma once

#include <string_view>

#include "extended.h"

namespace orvalis {

// The value of `text`, read by fixed steps of extended arithmetic with
// `decimalMark` as the only decimal mark. Throws EConvertError quoting the
// whole text when the text is not a number or its value overflows.
//
// Syntax: spaces, an optional "+" or "-", digits with at most one decimal
// mark (at least one digit or the mark), an optional exponent ("E" or "e",
// an optional sign, digits up to 4999), spaces. Nothing else.
Extended ParseNumber(std::string_view text, char32_t decimalMark);

// The same within a computation that has its mode set already, with no fault
// raised in `arithmetic` when it is called.
Extended ParseNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark);

// The same steps without the overflow check (step 12): an overflow is left
// raised in `arithmetic` for the caller to find, and the value is then of no
// use. Throws EConvertError for a text of the wrong form.
Extended ReadNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark);

}  // namespace orvalis

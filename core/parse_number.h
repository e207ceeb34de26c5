// SPDX-License-Identifier: MIT
// Reading a number from the text of an edit box.
#pragma once

#include <optional>
#include <string_view>

#include "core/extended/extended.h"

namespace orvalis {

// The value of `text`, read by fixed steps of extended arithmetic with
// `decimalMark` as the only decimal mark; nothing when the text is not a
// number or its value overflows (the caller reports NotANumber(text)).
//
// Syntax: spaces, an optional "+" or "-", digits with at most one decimal
// mark (at least one digit or the mark), an optional exponent ("E" or "e",
// an optional sign, digits up to 4999), spaces. Nothing else.
std::optional<Extended> ParseNumber(std::string_view text, char32_t decimalMark);

// The same within a computation that has its mode set already, with no fault
// raised in `arithmetic` when it is called: the value goes to `value`, and
// false means the text is refused. (Within a computation the value stays in
// the extended format all the way, with no copy through another type.)
bool ParseNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark,
                 Extended& value);

// The same steps without the final look at the overflow flag: an overflow
// while the digits are gathered or scaled is left raised in `arithmetic` for
// the caller to find, and the value is then of no use. False for a text of
// the wrong form.
bool ReadNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark,
                Extended& value);

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// Writing a number as text: the general layout with at most 15 significant
// digits.
#pragma once

#include <string>

#include "core/extended/extended.h"

namespace orvalis {

// Fixed notation for decimal exponents from -3 to 15 after rounding (0,0001
// to 999999999999999), scientific notation ("1,5E300", "1E-5") beyond; no
// trailing zeros, no plus sign, no grouping; zero and denormals as "0",
// infinities as "INF" and "-INF", NaN as "NAN". Never fails.
std::string FormatNumber(Extended value, char32_t decimalMark);

// The same within a computation that has its mode set already.
std::string FormatNumber(Arithmetic& arithmetic, Extended value, char32_t decimalMark);

}  // namespace orvalis

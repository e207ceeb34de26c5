// SPDX-License-Identifier: MIT
// The 80 bits of an extended value as text, for exact comparisons.
#pragma once

#include <string>

#include "core/extended/extended.h"

namespace orvalis {

// 20 upper-case hexadecimal digits, sign and exponent first: the value
// nearest to 0.1 is 3FFBCCCCCCCCCCCCCCCD.
std::string ExactBits(Extended value);

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// Windows' UTF-16 texts and the UTF-8 the rest of the program uses.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

// A UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// A UTF-8 text as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace orvalis

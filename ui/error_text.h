// How an error's message is shown to the user.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

// The message with a "." appended when it is not empty and its last
// character's code is above that of "." (0x2E): a message ending in a letter,
// a digit, ":" or "?" gets a period; one ending in ".", ")", "!", a space or
// a control character is shown as it is. In UTF-8 the last byte of any
// non-ASCII character is above 0x2E, as the character's code is.
std::string WithClosingPeriod(std::string_view message);

}  // namespace orvalis

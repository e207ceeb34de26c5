// The conversions as the command line names them, and their outcomes as the
// command line prints them.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace orvalis {

struct Operation {
  std::string_view word;  // "v", "q" or "dt"
  Extended (*compute)(std::string_view first, std::string_view second, char32_t decimalMark);
};

// The operation named `word`, or nullptr.
const Operation* FindOperation(std::string_view word);

struct Outcome {
  bool succeeded = false;
  std::string result;   // the result text; empty on failure
  std::string message;  // the error's message as the error box shows it; empty on success
  std::string exact;    // the result's 80 bits in hexadecimal; empty on failure
};

// Runs the operation; an error it raises becomes the outcome's message.
Outcome Run(const Operation& operation, std::string_view first, std::string_view second,
            char32_t decimalMark);

// The 80 bits as 20 upper-case hexadecimal digits, sign and exponent first:
// the value nearest to 0.1 is 3FFBCCCCCCCCCCCCCCCD.
std::string ExactBits(Extended value);

}  // namespace orvalis

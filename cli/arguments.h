// SPDX-License-Identifier: MIT
// orvalis-cli's command line, read the same on every platform: options
// first, then positional arguments, every one of which is taken as it is
// ("-10" is a number text, "-" a file name).
//
//   --decimal-mark C | --decimal-mark=C   --exact   --batch   -h | --help
//   --version   --   (ends the options)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

struct Arguments {
  // The value given to --decimal-mark, as given.
  std::optional<std::string> decimalMark;
  bool exact = false;
  bool batch = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;
};

struct ArgumentsOrError {
  std::optional<Arguments> arguments;
  // What is wrong, when `arguments` is empty: "Unknown option 'x'."
  std::string error;
};

// Reads `arguments`, the program's name left out. An option or an option's
// value must be UTF-8: a byte that is not would become a character nobody
// chose. Positional arguments are taken as the bytes they are.
ArgumentsOrError ParseArguments(const std::vector<std::string>& arguments);

// The code point of `text` when it is exactly one well-formed UTF-8
// character.
std::optional<char32_t> SingleCharacter(std::string_view text);

}  // namespace orvalis

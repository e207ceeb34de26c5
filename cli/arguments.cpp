// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <cstddef>
#include <utility>

#include "core/unicode.h"

namespace orvalis {

namespace {

ArgumentsOrError Refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

// The first character must span the whole text: a mark of two bytes passes when both belong to it,
// while ",," decodes to one byte of two and gives none.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const DecodedCharacter decoded = DecodeUtf8(text, 0);
  if (!decoded.wellFormed || decoded.length != text.size()) return std::nullopt;
  return decoded.codePoint;
}

ArgumentsOrError ParseArguments(const std::vector<std::string>& arguments) {
  constexpr std::string_view kDecimalMark = "--decimal-mark";
  Arguments parsed;
  std::size_t k = 0;
  for (; k < arguments.size(); ++k) {
    // A lone "-" is positional, but "-5" is taken for an option, so a negative number needs "--"
    // before it.
    const std::string& argument = arguments[k];
    // The first argument that is no option begins the positional ones.
    if (argument.size() < 2 || argument[0] != '-') break;
    if (!IsUtf8(argument)) return Refused("an option or its value is not valid UTF-8");
    if (argument == "--") {
      // Steps past the "--" itself, so that it is not among the positional arguments.
      ++k;
      break;
    }
    if (argument == "--exact") {
      parsed.exact = true;
    } else if (argument == "--batch") {
      parsed.batch = true;
    } else if (argument == "-h" || argument == "--help") {
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else if (argument == kDecimalMark) {
      if (k + 1 == arguments.size()) return Refused("Missing value after '--decimal-mark'.");
      // The next argument is the value whatever it looks like, even "--exact"; a repeated option
      // replaces the earlier value.
      parsed.decimalMark = arguments[++k];
      if (!IsUtf8(*parsed.decimalMark)) return Refused("an option or its value is not valid UTF-8");
    } else if (argument.starts_with(std::string(kDecimalMark) + "=")) {
      // "--decimal-mark=" gives an empty value, not a missing one.
      parsed.decimalMark = argument.substr(kDecimalMark.size() + 1);
    } else {
      const std::size_t dashes = argument[1] == '-' ? 2 : 1;
      return Refused("Unknown option '" + argument.substr(dashes) + "'.");
    }
  }
  // `k` now stands at the first positional argument, or at the end, which leaves the list empty.
  // These arguments have not been checked for UTF-8.
  parsed.positional.assign(arguments.begin() + static_cast<std::ptrdiff_t>(k), arguments.end());
  return {std::move(parsed), {}};
}

}  // namespace orvalis

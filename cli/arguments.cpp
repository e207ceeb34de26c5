// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orvalis {

namespace {

// The code point that starts `text` at `at` and its length in bytes, when the
// bytes there are one well-formed UTF-8 sequence: the shortest form, no
// surrogate, nothing beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> DecodeOne(std::string_view text, std::size_t at) {
  // The caller guarantees that `at` is inside `text`, since the lead byte is read before any size
  // check.
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
  const std::uint8_t lead = byte(0);
  std::size_t length;
  char32_t codePoint;
  char32_t smallest;
  if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    // `smallest` is the lowest code point that needs this length. It lets the check at the end
    // refuse longer spellings of a smaller one, such as C0 80 for 0.
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte (80 to BF) or a byte from F8 up cannot begin a sequence.
    return std::nullopt;
  }
  // Must come before the loop, which reads the continuation bytes without checking the size again.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte(k) & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return std::nullopt;
  return std::pair<char32_t, std::size_t>{codePoint, length};
}

bool IsUtf8(std::string_view text) {
  // Steps by whole sequences, so each decoding begins at a lead byte. An empty text passes.
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = DecodeOne(text, at);
    if (!decoded) return false;
    at += decoded->second;
  }
  return true;
}

ArgumentsOrError Refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto decoded = DecodeOne(text, 0);
  // The sequence has to fill the text: a second character, or even a combining mark after the
  // first, gives no result.
  if (!decoded || decoded->second != text.size()) return std::nullopt;
  return decoded->first;
}

ArgumentsOrError ParseArguments(const std::vector<std::string>& arguments) {
  constexpr std::string_view kDecimalMark = "--decimal-mark";
  Arguments parsed;
  std::size_t k = 0;
  for (; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // The first argument that is no option begins the positional ones.
    if (argument.size() < 2 || argument[0] != '-') break;
    if (!IsUtf8(argument)) return Refused("an option or its value is not valid UTF-8");
    if (argument == "--") {
      // Steps past the "--" itself, so that it does not become the first positional argument.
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
      // The next argument is the value whatever it looks like, so "--decimal-mark --exact" takes
      // "--exact" as the mark.
      if (k + 1 == arguments.size()) return Refused("Missing value after '--decimal-mark'.");
      parsed.decimalMark = arguments[++k];
      // The check at the top of the loop saw only the option's own argument; a value given
      // separately needs its own. In the "=" form that check covers both.
      if (!IsUtf8(*parsed.decimalMark)) return Refused("an option or its value is not valid UTF-8");
    } else if (argument.starts_with(std::string(kDecimalMark) + "=")) {
      // "--decimal-mark=" stores an empty text, which still counts as given; SingleCharacter later
      // returns nothing for it.
      parsed.decimalMark = argument.substr(kDecimalMark.size() + 1);
    } else {
      // Both "--foo" and "-foo" are reported as 'foo'. A number text such as "-10" also ends up
      // here when it stands before the first positional argument.
      const std::size_t dashes = argument[1] == '-' ? 2 : 1;
      return Refused("Unknown option '" + argument.substr(dashes) + "'.");
    }
  }
  // `k` is the first argument not consumed as an option. It equals the size when all were options,
  // which leaves `positional` empty.
  parsed.positional.assign(arguments.begin() + static_cast<std::ptrdiff_t>(k), arguments.end());
  return {std::move(parsed), {}};
}

}  // namespace orvalis

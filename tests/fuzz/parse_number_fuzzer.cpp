// SPDX-License-Identifier: MIT
// ParseNumber on any bytes with any decimal mark: a reading gives a finite
// value or refuses the text; what is read is written in at most 23
// characters and read back; the floating-point mode is unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  if (size < 2) return 0;
  const char32_t mark = fuzz::MarkFrom(data[0], data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const fuzz::X87State before = fuzz::X87State::Cleared();
  const std::optional<Extended> value = ParseNumber(text, mark);
  fuzz::RequireModeUnchanged(before, fuzz::FlagsLeft::kNone);
  if (value) {
    fuzz::RequireFinite(*value, "a reading gave infinity or NaN");
    fuzz::RequireTextReadsBack(*value, mark);
  }
  fuzz::RequireModeUnchanged(before);
  return 0;
}

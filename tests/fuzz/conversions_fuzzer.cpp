// SPDX-License-Identifier: MIT
// The three conversions on any two texts: a finite result whose text is
// that of the value and reads back in at most 23 characters, or one of the
// four errors with its message; the floating-point mode is unchanged either
// way.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/conversions.h"
#include "core/errors.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  FuzzedDataProvider input(data, size);
  const Conversion& conversion =
      kConversions[input.ConsumeIntegralInRange<std::size_t>(0, kConversions.size() - 1)];
  const char32_t mark =
      fuzz::MarkFrom(input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>());
  const std::string first = input.ConsumeRandomLengthString();
  const std::string second = input.ConsumeRemainingBytesAsString();

  const fuzz::X87State before = fuzz::X87State::Cleared();
  const ConversionOutcome outcome = Convert(conversion.quantity, first, second, mark);
  fuzz::RequireModeUnchanged(before);
  if (!outcome.error) {
    fuzz::RequireFinite(outcome.value, "a result is infinity or NaN");
    fuzz::Require(FormatNumber(outcome.value, mark) == outcome.text,
                  "the text is not that of the value");
    fuzz::RequireTextReadsBack(outcome.value, mark);
  } else if (outcome.error->kind == ErrorKind::EConvertError) {
    fuzz::Require(
        outcome.error->message == "'" + first + "' is not a valid floating point value" ||
            outcome.error->message == "'" + second + "' is not a valid floating point value",
        "the message quotes neither text");
  } else {
    fuzz::Require(outcome.error->message == "Floating point division by zero" ||
                      outcome.error->message == "Invalid floating point operation" ||
                      outcome.error->message == "Floating point overflow",
                  "an unknown arithmetic message");
    fuzz::Require(
        conversion.quantity != Quantity::kQ || outcome.error->kind == ErrorKind::EOverflow,
        "Q failed other than by overflow");
  }
  fuzz::RequireModeUnchanged(before);
  return 0;
}

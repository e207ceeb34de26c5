// The three conversions on any two texts: a result text that reads back in
// at most 23 characters, or one of the four errors; the floating-point mode
// is unchanged either way.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "conversions.h"
#include "errors.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  FuzzedDataProvider input(data, size);
  const int operation = input.ConsumeIntegralInRange(0, 2);
  const char32_t mark = fuzz::MarkFrom(input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>());
  const std::string first = input.ConsumeRandomLengthString();
  const std::string second = input.ConsumeRemainingBytesAsString();

  using Compute = std::string (*)(std::string_view, std::string_view, char32_t);
  using Value = Extended (*)(std::string_view, std::string_view, char32_t);
  constexpr Compute kComputes[] = {ComputeV, ComputeQ, ComputeDT};
  constexpr Value kValues[] = {VolumeFlow, HeatPower, TemperatureDifference};

  const fuzz::X87State before = fuzz::X87State::Cleared();
  std::string text, message;
  try {
    text = kComputes[operation](first, second, mark);
    fuzz::RequireModeUnchanged(before);
    const Extended value = kValues[operation](first, second, mark);
    fuzz::Require(value.biasedExponent() != 0x7FFF, "a result is infinity or NaN");
    fuzz::Require(FormatNumber(value, mark) == text, "the text is not that of the value");
    fuzz::RequireTextReadsBack(value, mark);
  } catch (const EConvertError& error) {
    message = error.message();
    fuzz::Require(message == "'" + first + "' is not a valid floating point value" ||
                      message == "'" + second + "' is not a valid floating point value",
                  "the message quotes neither text");
  } catch (const EMathError& error) {
    message = error.message();
    fuzz::Require(message == "Floating point division by zero" || message == "Invalid floating point operation" ||
                      message == "Floating point overflow",
                  "an unknown arithmetic message");
    fuzz::Require(operation != 1 || message == "Floating point overflow", "Q failed other than by overflow");
  }
  fuzz::RequireModeUnchanged(before);
  return 0;
}

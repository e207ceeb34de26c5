/*
 * Looks up a conversion by its word in a fixed table and runs it, turning its value or the
 * exception it raises into text. A caller checks what FindOperation returns for nullptr and passes
 * it to Run, which formats the value both as a number and as its exact bits.
 */
#include "operations.h"

#include <array>
#include <cstdint>

#include "conversions.h"
#include "errors.h"
#include "error_text.h"
#include "format_number.h"

namespace orvalis {

namespace {

// In the order the window's buttons take their boxes.
constexpr std::array kOperations = {
    Operation{"v", VolumeFlow},            // Q, dT
    Operation{"q", HeatPower},             // V, dT
    Operation{"dt", TemperatureDifference},  // Q, V
};

void PutHex(std::string& text, std::uint64_t value, int digits) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  // Highest digit first, leading zeros kept: 4 digits use the shifts 12, 8, 4 and 0.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

const Operation* FindOperation(std::string_view word) {
  for (const Operation& operation : kOperations) {
    // The pointer stays valid for the whole run, since the table is static. The match is exact, so
    // "V" finds nothing.
    if (operation.word == word) return &operation;
  }
  return nullptr;
}

Outcome Run(const Operation& operation, std::string_view first, std::string_view second,
            char32_t decimalMark) {
  Outcome outcome;
  try {
    const Extended value = operation.compute(first, second, decimalMark);
    outcome.result = FormatNumber(value, decimalMark);
    outcome.exact = ExactBits(value);
    outcome.succeeded = true;
  } catch (const Exception& error) {
    outcome.message = WithClosingPeriod(error.message());
  }
  return outcome;
}

std::string ExactBits(Extended value) {
  std::string text;
  text.reserve(20);
  // The sign is bit 15, above the 15 exponent bits: exponent 3FFB prints as BFFB when the value is
  // negative.
  PutHex(text, (value.negative() ? 0x8000u : 0u) | value.biasedExponent(), 4);
  PutHex(text, value.significand(), 16);
  return text;
}

}  // namespace orvalis

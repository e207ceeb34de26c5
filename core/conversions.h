// SPDX-License-Identifier: MIT
// The three heat-transport conversions: V [m3/hod], Q [kW] and dT [K] of a
// water circuit, tied by V = Q · 3600 / (dT · 4186).
//
// Each takes the two given quantities as texts, exactly as typed, and gives
// the third as an extended value and as text, or the error that ended it:
// EConvertError for a text that is not a number, EZeroDivide, EInvalidOp
// (zero divided by zero) or EOverflow. The steps run in a fixed order, which
// decides the last bits of the result and which error comes first: the first
// text is read and multiplied before the second is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "core/extended/extended.h"

namespace orvalis {

struct ConversionOutcome {
  // Set when the conversion failed; then `value` and `text` mean nothing.
  std::optional<Error> error;
  Extended value;
  // The value as FormatNumber writes it with the conversion's decimal mark.
  std::string text;

  bool succeeded() const { return !error.has_value(); }
};

// V = (Q × 3600) ÷ (dT × 4186)
ConversionOutcome ComputeV(std::string_view q, std::string_view dT, char32_t decimalMark);
// Q = ((V × 4186) × dT) ÷ 3600
ConversionOutcome ComputeQ(std::string_view v, std::string_view dT, char32_t decimalMark);
// dT = (Q × 3600) ÷ (V × 4186)
ConversionOutcome ComputeDT(std::string_view q, std::string_view v, char32_t decimalMark);

// The quantity a conversion computes, in the order of the window's buttons.
enum class Quantity : std::uint8_t { kV, kQ, kDT };

struct Conversion {
  Quantity quantity;
  // The conversion's name on the command line and in batch lines.
  std::string_view word;
  // The quantity's symbol as the window labels it, also taken as its name.
  std::string_view symbol;
  // The quantities it is computed from, in the order it reads them.
  Quantity first;
  Quantity second;
  ConversionOutcome (*compute)(std::string_view first, std::string_view second,
                               char32_t decimalMark);
};

// Every conversion, in the order of Quantity; each takes its texts in the
// order its formula reads them (Q then dT, V then dT, Q then V).
inline constexpr std::array<Conversion, 3> kConversions = {{
    {Quantity::kV, "v", "V", Quantity::kQ, Quantity::kDT, ComputeV},
    {Quantity::kQ, "q", "Q", Quantity::kV, Quantity::kDT, ComputeQ},
    {Quantity::kDT, "dt", "dT", Quantity::kQ, Quantity::kV, ComputeDT},
}};

// The conversion that computes `quantity`.
constexpr const Conversion& ConversionOf(Quantity quantity) {
  return kConversions[static_cast<std::size_t>(quantity)];
}

constexpr bool InOrderOfQuantity() {
  for (std::size_t i = 0; i < kConversions.size(); ++i) {
    if (static_cast<std::size_t>(kConversions[i].quantity) != i) return false;
  }
  return true;
}
static_assert(InOrderOfQuantity(), "kConversions is indexed by Quantity");

// The conversion named `word`, by its word ("v", "q", "dt") or its symbol
// ("V", "Q", "dT"), written exactly so; or none.
std::optional<Quantity> QuantityNamed(std::string_view word);

// What refusing `word` as a conversion's name says: "unknown operation 'x';
// expected v, q or dt".
std::string UnknownOperation(std::string_view word);

// The conversion of `quantity` from the two texts.
ConversionOutcome Convert(Quantity quantity, std::string_view first, std::string_view second,
                          char32_t decimalMark);

}  // namespace orvalis

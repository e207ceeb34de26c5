// SPDX-License-Identifier: MIT
#include "core/parse_number.h"

#include <cstddef>
#include <cstdint>

#include "core/extended/extended_format.h"
#include "core/scale_by_power_of_ten.h"
#include "core/unicode.h"

namespace orvalis {

namespace {

// Reading stops adding exponent digits once the exponent reaches this; a digit
// left over then makes the text fail, so no exponent above 4999 is accepted.
constexpr int kExponentDigitsStop = 500;

// The effective power of ten is clamped here: from -5120 down the value is
// +0 whatever the digits, and a text with billions of fraction digits must not
// wrap the count around.
constexpr std::int64_t kPowerFloor = -5120;

// 2^64 - 1 = 1844674407370955161 · 10 + 5: an integer n takes one more
// digit d without leaving 64 bits when n is below this tenth, or equal to
// it with d at most 5.
constexpr std::uint64_t kTenthOfLargestUint64 = 1844674407370955161;
constexpr int kLargestUint64LastDigit = 5;
static_assert(kTenthOfLargestUint64 * 10 + kLargestUint64LastDigit == ~std::uint64_t{0});

bool TakesDigitIn64Bits(std::uint64_t n, int digit) {
  return n < kTenthOfLargestUint64 ||
         (n == kTenthOfLargestUint64 && digit <= kLargestUint64LastDigit);
}

// The biased exponent of 2^68: from there on, adding a digit (at most 9, less
// than half a unit in the last place, 2^4) leaves the value unchanged.
constexpr int kDigitsSwallowedFrom = extended_format::kExponentBias + 68;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }

}  // namespace

std::optional<Extended> ParseNumber(std::string_view text, char32_t decimalMark) {
  // A context of its own: round to nearest at 64 bits, nothing trapping; the
  // caller's mode comes back, flags cleared, on every way out.
  Arithmetic arithmetic;
  // Read straight into the result, with no copy of the value after it.
  std::optional<Extended> value(std::in_place);
  bool read = ReadNumber(arithmetic, text, decimalMark, *value);
  // The overflow may be the caller's: read again, the flags now clear.
  if (arithmetic.TakeFaults().overflow) read = ParseNumber(arithmetic, text, decimalMark, *value);
  if (!read) value.reset();
  return value;
}

bool ParseNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark,
                 Extended& value) {
  // An overflow while gathering the digits or scaling them refuses the text.
  return ReadNumber(arithmetic, text, decimalMark, value) && !arithmetic.RaisedFaults().overflow;
}

bool ReadNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark,
                Extended& value) {
  const Utf8Character mark(decimalMark);
  const std::size_t end = text.size();
  std::size_t i = 0;

  while (i != end && text[i] == ' ') ++i;
  const char sign = i != end ? text[i] : '\0';
  if (sign == '+' || sign == '-') ++i;

  // The integer and fraction digits all go into one integer, `digits`, as
  // if the mark were not there. While it stays below 2^64 every product and
  // sum is an integer the extended format holds exactly, so it is kept as a
  // 64-bit integer until a digit would take it beyond; from there on each
  // step rounds, in extended arithmetic.
  const std::size_t mantissaStart = i;
  std::uint64_t exactDigits = 0;
  Extended digits;
  bool rounding = false;
  // Inline at both of its uses: as a call it kept `digits` in memory.
  auto readDigits = [&]() __attribute__((always_inline)) {
    const std::size_t first = i;
    // The loops work on copies, which the compiler keeps in registers.
    std::size_t k = i;
    if (!rounding) {
      std::uint64_t exact = exactDigits;
      for (; k != end && IsDigit(text[k]) && TakesDigitIn64Bits(exact, DigitValue(text[k])); ++k) {
        exact = exact * 10 + static_cast<std::uint64_t>(DigitValue(text[k]));
      }
      exactDigits = exact;
      if (k != end && IsDigit(text[k])) {
        digits = Extended::FromUint64(exact);
        rounding = true;
      }
    }
    if (rounding) {
      Extended value = digits;
      for (; k != end && IsDigit(text[k]); ++k) {
        // Once the digits have overflowed to infinity, each further step
        // gives infinity again, exactly, with no new fault: skipping them
        // changes neither value nor flags, and a text of megabytes is read
        // in milliseconds where the software arithmetic needs a second.
        if (value.biasedExponent() == extended_format::kMaxBiasedExponent) continue;
        value = arithmetic.MultiplyByTen(value);
        // From 2^68 on, half a unit in the last place is 2^(e - 64) >= 16
        // and no digit reaches it: the sum rounds back to `value`, exactly
        // and with no fault, so it is skipped (a long number's digits cost
        // half).
        if (value.biasedExponent() >= kDigitsSwallowedFrom) continue;
        value = arithmetic.Add(value, Extended::FromInteger(DigitValue(text[k])));
      }
      digits = value;
    }
    i = k;
    return static_cast<std::int64_t>(k - first);
  };
  readDigits();
  std::int64_t fractionDigits = 0;
  if (mark.StartsAt(text, i)) {
    i += mark.bytes().size();
    fractionDigits = readDigits();
  }
  // Neither a digit nor the mark: no number.
  if (i == mantissaStart) return false;

  // The exponent: "E" or "e", an optional sign, digits. An "E" with no
  // digits after it counts as exponent 0.
  int exponent = 0;
  if (i != end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    char exponentSign = '\0';
    if (i != end && (text[i] == '+' || text[i] == '-')) exponentSign = text[i++];
    while (i != end && IsDigit(text[i]) && exponent < kExponentDigitsStop) {
      exponent = exponent * 10 + DigitValue(text[i++]);
    }
    if (exponentSign == '-') exponent = -exponent;
  }

  // Only spaces may follow.
  while (i != end && text[i] == ' ') ++i;
  if (i != end) return false;

  // Scaled by the exponent less the fraction digits, then signed.
  std::int64_t power = exponent - fractionDigits;
  if (power < kPowerFloor) power = kPowerFloor;
  const Extended magnitude = ScaleByPowerOfTen(
      arithmetic, rounding ? digits : Extended::FromUint64(exactDigits), static_cast<int>(power));
  value = sign == '-' ? magnitude.Negated() : magnitude;
  return true;
}

}  // namespace orvalis

#include "parse_number.h"

#include <cstddef>
#include <cstdint>

#include "errors.h"
#include "scale_by_power_of_ten.h"
#include "utf8_character.h"

namespace orvalis {

namespace {

// Reading stops adding exponent digits once the exponent reaches this; a digit
// left over then makes the text fail, so no exponent above 4999 is accepted.
constexpr int kExponentDigitsStop = 500;

// The effective power of ten is clamped here: from -5120 down the value is
// +0 whatever the digits, and a text with billions of fraction digits must not
// wrap the count around.
constexpr std::int64_t kPowerFloor = -5120;

constexpr std::uint64_t kMaxExactX = ~std::uint64_t{0};  // 2^64 - 1

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }

}  // namespace

Extended ParseNumber(std::string_view text, char32_t decimalMark) {
  // Step 2: round to nearest at 64 bits, nothing trapping; the caller's mode
  // comes back, flags cleared, on every way out (step 13).
  Arithmetic arithmetic;
  const Extended value = ReadNumber(arithmetic, text, decimalMark);
  if (!arithmetic.TakeFaults().overflow) return value;
  // The overflow may be the caller's: read again, the flags now clear.
  return ParseNumber(arithmetic, text, decimalMark);
}

Extended ParseNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark) {
  const Extended value = ReadNumber(arithmetic, text, decimalMark);
  // Step 12: an overflow anywhere in steps 5, 6 and 10 refuses the text.
  if (arithmetic.RaisedFaults().overflow) throw EConvertError(text);
  return value;
}

Extended ReadNumber(Arithmetic& arithmetic, std::string_view text, char32_t decimalMark) {
  // Step 1: one copy of the mark serves for the whole text.
  const Utf8Character mark(decimalMark);

  const Extended ten = Extended::FromInteger(10);
  const std::size_t end = text.size();
  std::size_t i = 0;

  // Step 3.
  Extended x;
  while (i != end && text[i] == ' ') ++i;

  // Step 4.
  const char sign = i != end ? text[i] : '\0';
  if (sign == '+' || sign == '-') ++i;

  // Step 5: integer digits, all into one integer X. While X stays below
  // 2^64 every product and sum is an integer the extended format holds
  // exactly, so X is kept as a 64-bit integer until a digit would take it
  // beyond; from there on each step rounds.
  const std::size_t mantissaStart = i;
  std::uint64_t exactX = 0;
  bool rounding = false;
  auto readDigits = [&] {
    const std::size_t first = i;
    for (; i != end && IsDigit(text[i]); ++i) {
      const int digit = DigitValue(text[i]);
      if (!rounding) {
        if (exactX <= (kMaxExactX - static_cast<std::uint64_t>(digit)) / 10) {
          exactX = exactX * 10 + static_cast<std::uint64_t>(digit);
          continue;
        }
        x = Extended::FromUint64(exactX);
        rounding = true;
      }
      x = arithmetic.Multiply(x, ten);
      x = arithmetic.Add(x, Extended::FromInteger(digit));
    }
    return static_cast<std::int64_t>(i - first);
  };
  readDigits();

  // Step 6: fraction digits, into the same X, counted in F.
  std::int64_t fractionDigits = 0;
  if (mark.StartsAt(text, i)) {
    i += mark.bytes().size();
    fractionDigits = readDigits();
  }

  // Step 7.
  if (i == mantissaStart) throw EConvertError(text);
  if (!rounding) x = Extended::FromUint64(exactX);

  // Step 8.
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

  // Step 9.
  while (i != end && text[i] == ' ') ++i;
  if (i != end) throw EConvertError(text);

  // Step 10.
  std::int64_t n = exponent - fractionDigits;
  if (n < kPowerFloor) n = kPowerFloor;
  Extended value = ScaleByPowerOfTen(arithmetic, x, static_cast<int>(n));

  // Step 11.
  if (sign == '-') value = value.Negated();
  return value;
}

}  // namespace orvalis

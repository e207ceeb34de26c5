// SPDX-License-Identifier: MIT
#include "core/decimal_form.h"

#include <cassert>

#include "core/extended/extended_format.h"
#include "core/scale_by_power_of_ten.h"

namespace orvalis {

namespace {

using extended_format::kExponentBias;
using extended_format::kIntegerBit;
using extended_format::kMaxBiasedExponent;

// Significant digits written, and digits gathered to round them from.
constexpr int kPrecision = 15;
constexpr int kWorkingWidth = 18;

// 19728 / 65536 = 0.301025390625, just below log10(2) = 0.30102999…, off
// by 4.6 · 10^-6 per unit of binary exponent: less than 0.08 over the normal
// exponents, -16382 to 16383. For x in [2^e, 2^(e+1)), floor(e · 19728 /
// 65536) + 1 is then within one of x's decimal exponent, either way (it would
// take an error above 1 - log10(2) = 0.699 to be off by two). The product
// stays far inside 32 bits: 16383 · 19728 < 2^29.
constexpr std::int32_t kLog10Of2Times65536 = 19728;
[[maybe_unused]] constexpr std::int32_t kLowestNormalExponent = 1 - kExponentBias;  // -16382
[[maybe_unused]] constexpr std::int32_t kHighestNormalExponent = kExponentBias;     // 16383

constexpr std::uint64_t kTenToThe9 = 1'000'000'000;
constexpr std::uint64_t kTenToThe17 = 100'000'000'000'000'000;

// "00" "01" … "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The nine decimal digits of value < 10^9, with leading zeros.
void PutNineDigits(std::uint32_t value, char* out) {
  for (int k = 7; k >= 1; k -= 2) {
    const std::uint32_t pair = value % 100;
    value /= 100;
    out[k] = kDigitPairs[2 * pair];
    out[k + 1] = kDigitPairs[2 * pair + 1];
  }
  out[0] = static_cast<char>('0' + value);
}

}  // namespace

DecimalForm ToDecimalForm(Arithmetic& arithmetic, Extended value) {
  DecimalForm form;

  // Zero (true zeros and every denormal), infinity, NaN. An encoding with a
  // clear integer bit and a maximal exponent is an infinity; one with a clear
  // integer bit and any other non-zero exponent (an "unnormal", which no
  // arithmetic produces) is read as NaN, as the x87 unit treats it.
  const std::uint16_t biasedExponent = value.biasedExponent();
  const std::uint64_t significand = value.significand();
  if (biasedExponent == 0) return form;
  if (biasedExponent == kMaxBiasedExponent) {
    if ((significand & kIntegerBit) == 0 || significand == kIntegerBit) {
      form.kind = DecimalForm::Kind::kInfinity;
      form.negative = value.negative();
    } else {
      form.kind = DecimalForm::Kind::kNaN;
    }
    return form;
  }
  if ((significand & kIntegerBit) == 0) {
    form.kind = DecimalForm::Kind::kNaN;
    return form;
  }

  // The decimal exponent, estimated from the binary one: within one of the
  // true one. The shift is arithmetic, so the floor goes towards minus
  // infinity.
  const std::int32_t binaryExponent = biasedExponent - kExponentBias;
  assert(binaryExponent >= kLowestNormalExponent && binaryExponent <= kHighestNormalExponent);
  int exponent = ((binaryExponent * kLog10Of2Times65536) >> 16) + 1;

  // Scaled to an integer of 18 digits when the estimate is right, 19 when it
  // is one too low, 17 when one too high. Of 19 digits, one rounded division
  // by ten brings it below 10^18; a half-way quotient goes to the even
  // integer.
  Extended scaled = ScaleByPowerOfTen(arithmetic, value.Magnitude(), kWorkingWidth - exponent);
  scaled = arithmetic.RoundToInteger(scaled);
  if (!arithmetic.Less(scaled, kPowersOfTenUnits[kWorkingWidth])) {
    scaled = arithmetic.Divide(scaled, Extended::FromInteger(10));
    ++exponent;
  }
  // Below 10^18 now, so within the 64-bit integers.
  std::uint64_t n = static_cast<std::uint64_t>(arithmetic.RoundToInt64(scaled));

  // 17 digits only: the estimate was one too high, and the last digit is 0.
  if (n < kTenToThe17) {
    n *= 10;
    --exponent;
  }

  // The 18 digits of n, most significant first: two halves of nine, written
  // two digits at a time, so the divisions do not form one long chain.
  char digits[kWorkingWidth];
  PutNineDigits(static_cast<std::uint32_t>(n / kTenToThe9), digits);
  PutNineDigits(static_cast<std::uint32_t>(n % kTenToThe9), digits + 9);

  // Rounded to 15 digits by the 16th alone, half up; a carry through all
  // nines becomes "1" one decade higher.
  int count = kPrecision;
  if (digits[kPrecision] >= '5') {
    int k = kPrecision - 1;
    while (k >= 0 && digits[k] == '9') --k;
    if (k < 0) {
      digits[0] = '1';
      count = 1;
      ++exponent;
    } else {
      ++digits[k];
      count = k + 1;  // the nines after it became zeros
    }
  }
  while (digits[count - 1] == '0') --count;

  form.kind = DecimalForm::Kind::kFinite;
  form.exponent = static_cast<std::int16_t>(exponent);
  form.negative = value.negative();
  form.digits.assign(digits, static_cast<std::size_t>(count));
  return form;
}

}  // namespace orvalis

#include "decimal_form.h"

#include "scale_by_power_of_ten.h"

namespace orvalis {

namespace {

constexpr int kPrecision = 15;
constexpr int kWorkingWidth = 18;
constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
constexpr int kExponentBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// 19728 / 65536 = 0.301025390625, just below log10(2) = 0.30102999…
constexpr std::int32_t kLog10Of2Times65536 = 19728;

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

DecimalForm ToDecimalForm(Extended value) {
  Arithmetic arithmetic;
  return ToDecimalForm(arithmetic, value);
}

DecimalForm ToDecimalForm(Arithmetic& arithmetic, Extended value) {
  DecimalForm form;

  // Step 1: zero (true zeros and every denormal), infinity, NaN. An encoding
  // with a clear integer bit and a maximal exponent is an infinity; one with a
  // clear integer bit and any other non-zero exponent (an "unnormal", which no
  // arithmetic produces) is read as NaN, as the x87 unit treats it.
  const std::uint16_t biasedExponent = value.biasedExponent();
  const std::uint64_t significand = value.significand();
  if (biasedExponent == 0) return form;
  if (biasedExponent == kMaxBiasedExponent) {
    if ((significand & kIntegerBit) == 0 || significand == kIntegerBit) {
      form.exponent = DecimalForm::kInfinityExponent;
      form.negative = value.negative();
    } else {
      form.exponent = DecimalForm::kNaNExponent;
    }
    return form;
  }
  if ((significand & kIntegerBit) == 0) {
    form.exponent = DecimalForm::kNaNExponent;
    return form;
  }

  // Step 2: estimate the decimal exponent. The shift is arithmetic, so the
  // floor goes towards minus infinity.
  const std::int32_t binaryExponent = biasedExponent - kExponentBias;
  int exponent = ((binaryExponent * kLog10Of2Times65536) >> 16) + 1;

  // Steps 3 to 6: scale to an integer of about 18 digits.
  Extended x = ScaleByPowerOfTen(arithmetic, value.Magnitude(), kWorkingWidth - exponent);
  x = arithmetic.RoundToInteger(x);
  if (!arithmetic.Less(x, kPowersOfTenUnits[kWorkingWidth])) {
    // The quotient may lie half-way between two integers; step 6 takes it
    // to the even one.
    x = arithmetic.Divide(x, Extended::FromInteger(10));
    ++exponent;
  }
  // Below 10^18 now, so within the 64-bit integers.
  std::uint64_t n = static_cast<std::uint64_t>(arithmetic.RoundToInt64(x));

  // Step 7: the estimate was one too high.
  if (n < kTenToThe17) {
    n *= 10;
    --exponent;
  }

  // Step 8: the 18 digits of n, most significant first: two halves of nine,
  // written two digits at a time, so the divisions do not form one long chain.
  char digits[kWorkingWidth];
  PutNineDigits(static_cast<std::uint32_t>(n / kTenToThe9), digits);
  PutNineDigits(static_cast<std::uint32_t>(n % kTenToThe9), digits + 9);

  // Step 9: round to 15 digits by the 16th alone, half up.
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

  // Step 10.
  form.exponent = static_cast<std::int16_t>(exponent);
  form.negative = value.negative();
  form.digits.assign(digits, static_cast<std::size_t>(count));
  return form;
}

}  // namespace orvalis

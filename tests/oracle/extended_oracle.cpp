// SPDX-License-Identifier: MIT
#include "tests/oracle/extended_oracle.h"

#include <gmp.h>

#include <cstdio>
#include <cstring>
#include <ostream>

#include "core/extended/extended_format.h"

namespace orvalis::oracle {

namespace {

// Computes with MPFR and GMP what the number code should give, for the tests to compare with. Bits
// holds the encoded fields and Real a 64-bit MPFR number; FromBits and bits() lead from one to the
// other. MPFR's exponent range is shared state, so the Real constructor and Rounded both call
// Range before they compute. ModelParse, ModelFormat and ModelConvert are chains of such rounded
// steps. The order of the steps matters, because each rounds to 64 bits and a different order can
// change the last digits.
constexpr mpfr_prec_t kPrecision = 64;
using extended_format::BiasedExponentOf;
using extended_format::kExponentBias;
using extended_format::kIntegerBit;
using extended_format::kMaxBiasedExponent;
using extended_format::kSignBit;
using extended_format::SignAndExponent;
using extended_format::SignOf;
// MPFR writes x = m · 2^e with 1/2 <= m < 1. The largest extended value,
// (2 - 2^-63) · 2^16383, has e = 16384; the smallest denormal, 2^-16445, has
// e = -16444.
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinExponent = -16444;

// Sets the extended exponent range once for the whole test program.
struct ExtendedRange {
  ExtendedRange() {
    mpfr_set_emax(kMaxExponent);
    mpfr_set_emin(kMinExponent);
  }
};
// The local static sets the range at the first call, so Reals built while test parameters are
// initialised get it too.
const ExtendedRange& Range() {
  static const ExtendedRange range;
  return range;
}

// Rounds the exact result held by a wider operation into the extended format.
template <typename Operation>
Real Rounded(Operation operation) {
  Range();
  Real result;
  const int ternary = operation(result.get());
  // Below 2^-16382 a value has fewer than 64 bits, and rounding it a second time could go wrong at
  // a half-way point. For operations such as mpfr_mul, ternary tells which way the first rounding
  // went, and mpfr_subnormalize uses it to correct the second. It finds the denormal range from
  // the minimum exponent set in ExtendedRange.
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  return result;
}

}  // namespace

Bits BitsOf(Extended value) {
  return Bits{SignAndExponent(value.negative(), value.biasedExponent()), value.significand()};
}

// Copies the fields without any rounding, so encodings that have no place in Real, such as
// unnormals and NaNs, reach the tested code intact.
Extended ExtendedOf(Bits bits) {
  return Extended::FromFields(SignOf(bits.signAndExponent), BiasedExponentOf(bits.signAndExponent),
                              bits.significand);
}

std::string ToString(const Bits& bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X %016llX", bits.signAndExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

void PrintTo(const Bits& bits, std::ostream* os) { *os << ToString(bits); }

Real::Real() {
  Range();
  mpfr_init2(value_, kPrecision);
  // mpfr_init2 leaves a NaN; the parsing loop and the underflow case rely on a new Real being +0.
  mpfr_set_zero(value_, 1);
}
Real::Real(long integer) : Real() { mpfr_set_si(value_, integer, MPFR_RNDN); }
// Delegating gives the copy its own MPFR storage before the value is set. All Reals have the same
// precision, so copying is exact.
Real::Real(const Real& other) : Real() { mpfr_set(value_, other.value_, MPFR_RNDN); }
Real& Real::operator=(const Real& other) {
  mpfr_set(value_, other.value_, MPFR_RNDN);
  return *this;
}
Real::~Real() { mpfr_clear(value_); }

Real Real::Nearest(const char* decimal) {
  return Rounded([&](mpfr_ptr r) { return mpfr_set_str(r, decimal, 10, MPFR_RNDN); });
}

// Exact up to 10^27, since 5^27 still fits in 64 bits; larger powers are rounded.
Real Real::PowerOfTen(unsigned long k) {
  return Rounded([&](mpfr_ptr r) { return mpfr_ui_pow_ui(r, 10, k, MPFR_RNDN); });
}

Real Real::FromBits(Bits bits) {
  Real result;
  const bool negative = SignOf(bits.signAndExponent);
  const int biased = BiasedExponentOf(bits.signAndExponent);
  // The significand is not looked at here, so ModelFormat deals with this exponent field before it
  // calls.
  if (biased == kMaxBiasedExponent) {
    mpfr_set_inf(result.value_, negative ? -1 : 1);
    return result;
  }
  // Normal: S · 2^(biased - 16383 - 63); denormal: S · 2^(1 - 16383 - 63).
  const long power = (biased == 0 ? 1 : biased) - kExponentBias - 63;
  mpz_t significand;
  mpz_init(significand);
  mpz_import(significand, 1, 1, sizeof bits.significand, 0, 0, &bits.significand);
  // A 64-bit integer fits the precision, so nothing is rounded.
  mpfr_set_z_2exp(result.value_, significand, power, MPFR_RNDN);
  mpz_clear(significand);
  // The sign is applied last because the imported integer is unsigned; this also turns +0 into -0.
  if (negative) mpfr_neg(result.value_, result.value_, MPFR_RNDN);
  return result;
}

Bits Real::bits() const {
  const std::uint16_t sign = mpfr_signbit(value_) ? kSignBit : 0;
  if (mpfr_zero_p(value_)) return Bits{sign, 0};
  if (mpfr_inf_p(value_))
    return Bits{static_cast<std::uint16_t>(sign | kMaxBiasedExponent), kIntegerBit};
  // |x| = m · 2^e with m a 64-bit integer whose top bit is set.
  mpz_t m;
  mpz_init(m);
  mpfr_exp_t e = mpfr_get_z_2exp(m, value_);
  mpz_abs(m, m);
  // Doubling m while lowering e keeps the product, until bit 63, the integer bit, is set.
  while (mpz_sizeinbase(m, 2) < 64) {
    mpz_mul_2exp(m, m, 1);
    --e;
  }
  std::uint64_t significand = 0;
  mpz_export(&significand, nullptr, 1, sizeof significand, 0, 0, m);
  mpz_clear(m);
  // The top bit of m stands for 2^(e + 63). For 1, m is 2^63 and e is -63, which gives 16383, or
  // 3FFF.
  long biased = e + 63 + kExponentBias;
  if (biased <= 0) {  // denormal: the significand counts units of 2^-16445
    // For 2^-16445, m is 2^63 and e is -16508, so biased is -62 and the shift by 63 leaves 1.
    // Rounded has already cleared the bits shifted out here.
    significand >>= (1 - biased);
    biased = 0;
  }
  return Bits{static_cast<std::uint16_t>(sign | biased), significand};
}

bool Real::IsInfinite() const { return mpfr_inf_p(value_) != 0; }

Real Multiply(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_mul(r, a.get(), b.get(), MPFR_RNDN); });
}
Real Divide(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_div(r, a.get(), b.get(), MPFR_RNDN); });
}
Real Add(const Real& a, const Real& b) {
  return Rounded([&](mpfr_ptr r) { return mpfr_add(r, a.get(), b.get(), MPFR_RNDN); });
}
// Half-way cases go to the even integer: 123456789012345499.5 becomes 123456789012345500.
Real RoundToInteger(const Real& a) {
  return Rounded([&](mpfr_ptr r) { return mpfr_rint(r, a.get(), MPFR_RNDN); });
}

namespace {

// |x| · 10^n by the three table steps, n between -5119 and 5119.
Real ScaledByPowerOfTen(Real x, long n) {
  if (n == 0) return x;
  const long m = n < 0 ? -n : n;
  const auto step = [&](unsigned long power) {
    // Negative powers divide by 10^power, because a reciprocal such as 0.1 has no exact binary
    // form and would add a rounding.
    x = n > 0 ? Multiply(x, Real::PowerOfTen(power)) : Divide(x, Real::PowerOfTen(power));
  };
  // Low part first, then the multiples of 32 and of 512: 300 is taken as 12 + 288, and 5119 as 31
  // + 480 + 4608. A low part of zero multiplies or divides by 1, which changes nothing.
  step(m % 32);
  if ((m / 32) % 16 != 0) step(32 * ((m / 32) % 16));
  if (m / 512 != 0) step(512 * (m / 512));
  return x;
}

std::string IntegerDigits(const Real& integer) {
  mpz_t z;
  mpz_init(z);
  mpfr_get_z(z, integer.get(), MPFR_RNDN);
  char* digits = mpz_get_str(nullptr, 10, z);
  std::string text = digits;
  // GMP allocated the digits with its own allocator, so they go back through its matching free
  // function, which wants the size with the terminating NUL.
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, std::strlen(digits) + 1);
  mpz_clear(z);
  return text;
}

}  // namespace

std::optional<Bits> ModelParse(std::string_view text, char mark) {
  std::size_t i = 0;
  // Reading past the end gives NUL, which ends the scanning loops without bounds checks. A NUL
  // inside the text also stops them, and the final length check then refuses the text.
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (at(i) == ' ') ++i;
  const char sign = at(i);
  if (sign == '+' || sign == '-') ++i;
  Real x;
  bool overflow = false;
  long fractionDigits = 0;
  const std::size_t mantissaStart = i;
  for (bool fraction = false;; ++i) {
    if (isDigit(at(i))) {
      // Both steps round, so once the number outgrows 64 bits the result depends on taking the
      // digits one at a time.
      x = Add(Multiply(x, Real(10)), Real(at(i) - '0'));
      overflow |= x.IsInfinite();
      fractionDigits += fraction;
    } else if (at(i) == mark && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  if (i == mantissaStart) return std::nullopt;
  // The digit loop stops once the exponent reaches 500, so it is at most 4999 (499 · 10 + 9). A
  // digit left over after that makes the text refused.
  long exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    const char exponentSign = at(i);
    if (exponentSign == '+' || exponentSign == '-') ++i;
    while (isDigit(at(i)) && exponent < 500) exponent = exponent * 10 + (at(i++) - '0');
    if (exponentSign == '-') exponent = -exponent;
  }
  while (at(i) == ' ') ++i;
  if (i != text.size()) return std::nullopt;

  // "12,5" is gathered as 125 with one fraction digit, so n is -1 and the value 12.5. From -5120
  // down n is outside the table steps and the result is zero.
  const long n = exponent - fractionDigits;
  x = n <= -5120 ? Real() : ScaledByPowerOfTen(x, n);
  overflow |= x.IsInfinite();
  if (overflow) return std::nullopt;
  if (sign == '-') mpfr_neg(x.get(), x.get(), MPFR_RNDN);
  return x.bits();
}

std::string ModelFormat(Bits value, char mark) {
  const bool negative = SignOf(value.signAndExponent);
  const int biased = BiasedExponentOf(value.signAndExponent);
  const bool integerBit = (value.significand & kIntegerBit) != 0;
  if (biased == 0) return "0";
  if (biased == kMaxBiasedExponent) {
    // An infinity is told by a significand of just the integer bit, or by a clear integer bit; the
    // rest are NaNs.
    if (!integerBit || value.significand == kIntegerBit) return negative ? "-INF" : "INF";
    return "NAN";
  }
  if (!integerBit) return "NAN";

  // The estimate floor((e · 19728) / 65536) + 1, in exact integer arithmetic.
  const long e = biased - kExponentBias;
  const long product = e * 19728;
  // 19728 / 65536 is close to log10(2). Integer division truncates towards zero, so negatives are
  // floored by hand: e = -1 gives -1 + 1 = 0, right for 0.5.
  long exponent = (product >= 0 ? product / 65536 : -((-product + 65535) / 65536)) + 1;

  Real magnitude = Real::FromBits(Bits{static_cast<std::uint16_t>(biased), value.significand});
  Real x = RoundToInteger(ScaledByPowerOfTen(magnitude, 18 - exponent));
  // The estimate was one too low. For 123.4567890123454995 it is 2, the scaled integer has 19
  // digits, and dividing by ten raises the exponent to 3.
  if (mpfr_cmp_d(x.get(), 1e18) >= 0) {
    x = Divide(x, Real(10));
    ++exponent;
  }
  std::string digits = IntegerDigits(RoundToInteger(x));
  // The estimate was one too high: 2^-681 is estimated at -204 and gives 17 digits, so a zero is
  // added and the exponent becomes -205.
  if (digits.size() < 18) {
    digits += '0';
    --exponent;
  }
  // Round to 15 by the 16th digit, half up, as decimal text.
  std::string kept = digits.substr(0, 15);
  // Only the 16th digit decides; the two after it have had their effect in the rounding to 18
  // digits.
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k < 0) {
      kept = "1";
      ++exponent;
    } else {
      ++kept[k];
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();

  std::string text = negative ? "-" : "";
  if (exponent > 15 || exponent < -3) {
    text += kept[0];
    if (kept.size() > 1) text += mark + kept.substr(1);
    // The exponent counts digits before the mark in 0.ddd form; with one digit moved in front it
    // is one less.
    text += "E" + std::to_string(exponent - 1);
  } else if (exponent <= 0) {
    text += "0";
    text += mark + std::string(-exponent, '0') + kept;
  } else if (static_cast<long>(kept.size()) <= exponent) {
    text += kept + std::string(exponent - kept.size(), '0');
  } else {
    text += kept.substr(0, exponent) + mark + kept.substr(exponent);
  }
  return text;
}

ModelOutcome ModelConvert(std::string_view operation, std::string_view first,
                          std::string_view second, char mark) {
  const auto notANumber = [](std::string_view text) {
    return ModelOutcome{std::nullopt,
                        "'" + std::string(text) + "' is not a valid floating point value"};
  };
  const ModelOutcome overflow{std::nullopt, "Floating point overflow"};
  const bool power = operation == "q";
  // V and dT: (first · 3600) / (second · 4186); Q: ((first · 4186) · second) / 3600.
  const std::optional<Bits> a = ModelParse(first, mark);
  // The first text and its product are settled before the second is read, so an overflow there is
  // reported even if the second text is not a number.
  if (!a) return notANumber(first);
  const Real firstProduct = Multiply(Real::FromBits(*a), Real(power ? 4186 : 3600));
  if (firstProduct.IsInfinite()) return overflow;
  const std::optional<Bits> b = ModelParse(second, mark);
  if (!b) return notANumber(second);
  Real dividend = firstProduct, divisor(3600);
  if (power) {
    dividend = Multiply(firstProduct, Real::FromBits(*b));
  } else {
    divisor = Multiply(Real::FromBits(*b), Real(4186));
  }
  if (dividend.IsInfinite() || divisor.IsInfinite()) return overflow;
  // Reached only with finite operands: 0 / 0 is an invalid operation, any other dividend a
  // division by zero.
  if (mpfr_zero_p(divisor.get())) {
    return ModelOutcome{std::nullopt, mpfr_zero_p(dividend.get())
                                          ? "Invalid floating point operation"
                                          : "Floating point division by zero"};
  }
  const Real quotient = Divide(dividend, divisor);
  if (quotient.IsInfinite()) return overflow;
  return ModelOutcome{quotient.bits(), ""};
}

}  // namespace orvalis::oracle

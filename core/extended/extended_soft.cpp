// SPDX-License-Identifier: MIT
#include "core/extended/extended_soft.h"

namespace orvalis::soft {

namespace {

using extended_format::kExponentBias;
using extended_format::kIntegerBit;
using extended_format::kMaxBiasedExponent;
using extended_format::kQuietBit;

// A finite non-zero value is significand × 2^(exponent - 63), the
// significand's top bit set. Normal values have exponents from kMinExponent
// to kMaxExponent; below, the encoding is denormal.
constexpr int kMinExponent = 1 - kExponentBias;          // -16382
constexpr int kMaxExponent = kExponentBias;              // 16383
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // of the bits below the significand

// A 128-bit unsigned integer in two 64-bit halves. Compilers for 32-bit
// targets (WebAssembly among them) turn 128-bit products and shifts by a
// variable count into library calls, which made reading a long number five
// times slower there than on the x87 unit; these need 64-bit operations only.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;

  bool IsZero() const { return (high | low) == 0; }
};

// a × b, in full, from four products of 32-bit halves.
Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;
  const std::uint64_t aLow = a & kLowHalf, aHigh = a >> 32;
  const std::uint64_t bLow = b & kLowHalf, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  // The middle column: at most 3 × (2^32 - 1), no overflow.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & kLowHalf) + (lowHigh & kLowHalf);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kLowHalf)};
}

Wide Sum(Wide a, Wide b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

// a - b, for a >= b.
Wide Difference(Wide a, Wide b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// x × 2^shift, for 0 <= shift < 128.
Wide ShiftedLeft(Wide x, int shift) {
  if (shift == 0) return x;
  if (shift >= 64) return {x.low << (shift - 64), 0};
  return {(x.high << shift) | (x.low >> (64 - shift)), x.low << shift};
}

// x / 2^shift, for shift > 0, with the bits shifted out kept as a sticky 1
// at the bottom.
Wide ShiftedRightSticky(Wide x, int shift) {
  if (shift >= 128) return {0, x.IsZero() ? 0u : 1u};
  Wide shifted;
  bool sticky;
  if (shift >= 64) {
    sticky = x.low != 0 || (shift > 64 && (x.high << (128 - shift)) != 0);
    shifted = {0, shift == 64 ? x.high : x.high >> (shift - 64)};
  } else {
    sticky = (x.low << (64 - shift)) != 0;
    shifted = {x.high >> shift, (x.low >> shift) | (x.high << (64 - shift))};
  }
  shifted.low |= sticky ? 1 : 0;
  return shifted;
}

enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };

struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;
  std::uint64_t significand;
};

int LeadingZeros(std::uint64_t x) { return x == 0 ? 64 : __builtin_clzll(x); }

int LeadingZeros(Wide x) {
  return x.high != 0 ? LeadingZeros(x.high) : 64 + LeadingZeros(x.low);
}

// Takes a value apart as the x87 unit reads it: a clear integer bit with a
// non-zero exponent (unnormals, pseudo-infinities, pseudo-NaNs) is an
// invalid operand; an exponent field of 0 holds zeros, denormals and
// pseudo-denormals, all worth significand × 2^-16445.
Unpacked Unpack(Extended x) {
  const bool negative = x.negative();
  const int biased = x.biasedExponent();
  const std::uint64_t significand = x.significand();
  if (biased != 0 && (significand & kIntegerBit) == 0) return {Kind::kUnsupported, negative, 0, 0};
  if (biased == kMaxBiasedExponent) {
    return {significand == kIntegerBit ? Kind::kInfinity : Kind::kNaN, negative, 0, significand};
  }
  if (biased != 0) return {Kind::kFinite, negative, biased - kExponentBias, significand};
  if (significand == 0) return {Kind::kZero, negative, 0, 0};
  const int shift = LeadingZeros(significand);
  return {Kind::kFinite, negative, kMinExponent - shift, significand << shift};
}

constexpr Extended Zero(bool negative) { return Extended::FromFields(negative, 0, 0); }
constexpr Extended Infinity(bool negative) {
  return Extended::FromFields(negative, kMaxBiasedExponent, kIntegerBit);
}
constexpr Extended One(bool negative) {
  return Extended::FromFields(negative, kExponentBias, kIntegerBit);
}
// The x87 unit's default NaN, "real indefinite".
constexpr Extended Indefinite() {
  return Extended::FromFields(true, kMaxBiasedExponent, kIntegerBit | kQuietBit);
}

}  // namespace

// --- The one rounding step. ---------------------------------------------------

namespace {

// Rounds (significand + extra / 2^64) × 2^(exponent - 63), the significand's
// top bit set, to the extended format: to nearest, ties to even, at 64 bits,
// or at fewer below the normal range (gradual underflow). Returns infinity
// and reports overflow beyond the largest finite value.
Extended RoundAndPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                      Faults& faults) {
  // Below the normal range: shift right to the denormal exponent; what falls
  // off the end is kept as a sticky bit at the bottom of extra.
  if (exponent < kMinExponent) {
    const int shift = kMinExponent - exponent;
    if (shift >= 128) {
      extra = (significand | extra) != 0 ? 1 : 0;
      significand = 0;
    } else if (shift >= 64) {
      const bool sticky = extra != 0 || (shift > 64 && (significand << (128 - shift)) != 0);
      extra = (shift == 64 ? significand : significand >> (shift - 64)) | (sticky ? 1 : 0);
      significand = 0;
    } else {
      const bool sticky = (extra << (64 - shift)) != 0;
      extra = (extra >> shift) | (significand << (64 - shift)) | (sticky ? 1 : 0);
      significand >>= shift;
    }
    exponent = kMinExponent;
  }

  // Round to nearest, ties to even.
  if (extra > kHalf || (extra == kHalf && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top
      significand = kIntegerBit;
      ++exponent;
    }
  }

  // Overflow, then the encoding. A denormal that rounded up to the integer
  // bit is the smallest normal value.
  if (exponent > kMaxExponent) {
    faults.overflow = true;
    return Infinity(negative);
  }
  const int biased = (significand & kIntegerBit) != 0 ? exponent + kExponentBias : 0;
  return Extended::FromFields(negative, static_cast<std::uint16_t>(biased), significand);
}

// (high × 2^64) / divisor, and its remainder, for high < divisor and the
// divisor's top bit set, so the quotient fits 64 bits. Two steps of long
// division by 32-bit digits (Knuth's algorithm D, in the form of Hacker's
// Delight's divlu): each digit estimated from the divisor's upper half, and
// corrected at most twice. Compilers for 32-bit targets (WebAssembly among
// them) turn a 128-bit division into a slow library call; this needs 64-bit
// divisions only.
struct Division {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

Division DivideWide(std::uint64_t high, std::uint64_t divisor) {
  constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
  const std::uint64_t upper = divisor >> 32, lower = divisor & (kDigit - 1);
  // One quotient digit of (dividend × 2^32) / divisor, dividend < divisor.
  const auto digit = [&](std::uint64_t dividend) {
    std::uint64_t q = dividend / upper;
    std::uint64_t rest = dividend - q * upper;
    while (q >= kDigit || q * lower > rest << 32) {
      --q;
      rest += upper;
      if (rest >= kDigit) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(high);
  const std::uint64_t middle = (high << 32) - q1 * divisor;  // below the divisor, so exact mod 2^64
  const std::uint64_t q0 = digit(middle);
  return {q1 << 32 | q0, (middle << 32) - q0 * divisor};
}

// The exact value (high:low) × 2^(exponent - 127), rounded; high:low not 0.
Extended NormalizeRoundAndPack(bool negative, int exponent, Wide value, Faults& faults) {
  const int shift = LeadingZeros(value);
  value = ShiftedLeft(value, shift);
  return RoundAndPack(negative, exponent - shift, value.high, value.low, faults);
}

}  // namespace

// --- The operations. -------------------------------------------------------------

namespace {

bool IsSignaling(const Unpacked& x) {
  return x.kind == Kind::kNaN && (x.significand & kQuietBit) == 0;
}

Extended Quieted(Extended nan) {
  return Extended::FromFields(nan.negative(), kMaxBiasedExponent, nan.significand() | kQuietBit);
}

// The x87 unit's choice of NaN: a signaling one raises an invalid operation
// and is quieted; of two, a quiet one before a signaling one, else the one
// with the larger significand.
Extended PropagateNaN(Extended a, const Unpacked& ua, Extended b, const Unpacked& ub,
                      Faults& faults) {
  if (IsSignaling(ua) || IsSignaling(ub)) faults.invalid = true;
  if (ua.kind != Kind::kNaN) return Quieted(b);
  if (ub.kind != Kind::kNaN) return Quieted(a);
  if (IsSignaling(ua) != IsSignaling(ub)) return Quieted(IsSignaling(ua) ? b : a);
  return Quieted((a.significand() & ~kQuietBit) >= (b.significand() & ~kQuietBit) ? a : b);
}

Extended InvalidOperation(Faults& faults) {
  faults.invalid = true;
  return Indefinite();
}

}  // namespace

Extended Arithmetic::Multiply(Extended a, Extended b) noexcept {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported)
    return InvalidOperation(faults_);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, ua, b, ub, faults_);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return InvalidOperation(faults_);
    return Infinity(negative);
  }
  if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Zero(negative);
  // The product of two 64-bit significands, at most 128 bits:
  // (sa · sb) × 2^(ea + eb - 126) = product × 2^((ea + eb + 1) - 127).
  const Wide product = MultiplyWide(ua.significand, ub.significand);
  return NormalizeRoundAndPack(negative, ua.exponent + ub.exponent + 1, product, faults_);
}

Extended Arithmetic::Divide(Extended dividend, Extended divisor) noexcept {
  const Unpacked ua = Unpack(dividend), ub = Unpack(divisor);
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported)
    return InvalidOperation(faults_);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN)
    return PropagateNaN(dividend, ua, divisor, ub, faults_);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity) {
    return ub.kind == Kind::kInfinity ? InvalidOperation(faults_) : Infinity(negative);
  }
  if (ub.kind == Kind::kInfinity) return Zero(negative);
  if (ub.kind == Kind::kZero) {
    if (ua.kind == Kind::kZero) return InvalidOperation(faults_);
    faults_.divideByZero = true;
    return Infinity(negative);
  }
  if (ua.kind == Kind::kZero) return Zero(negative);

  // sa / sb lies between 1/2 and 2. (sa × 2^64) / sb gives 64 or 65 bits of
  // quotient; a second division of the remainder gives the bits below them,
  // and what is left over becomes a sticky bit.
  const std::uint64_t sa = ua.significand, sb = ub.significand;
  if (sa >= sb) {  // 65 bits: a leading 1, then (sa - sb) × 2^64 / sb; the last the round bit
    const Division low = DivideWide(sa - sb, sb);
    const std::uint64_t extra = (low.quotient & 1) << 63 | (low.remainder != 0 ? 1 : 0);
    return RoundAndPack(negative, ua.exponent - ub.exponent, kIntegerBit | low.quotient >> 1, extra,
                        faults_);
  }
  const Division quotient = DivideWide(sa, sb);
  const Division below = DivideWide(quotient.remainder, sb);
  return RoundAndPack(negative, ua.exponent - ub.exponent - 1, quotient.quotient,
                      below.quotient | (below.remainder != 0 ? 1 : 0), faults_);
}

Extended Arithmetic::Add(Extended a, Extended b) noexcept {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported)
    return InvalidOperation(faults_);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN) return PropagateNaN(a, ua, b, ub, faults_);
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kInfinity && ub.kind == Kind::kInfinity && ua.negative != ub.negative) {
      return InvalidOperation(faults_);
    }
    return Infinity(ua.kind == Kind::kInfinity ? ua.negative : ub.negative);
  }
  // An exact zero sum is +0 when rounding to nearest, -0 only from -0 + -0.
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) return Zero(ua.negative && ub.negative);
  if (ua.kind == Kind::kZero)
    return RoundAndPack(ub.negative, ub.exponent, ub.significand, 0, faults_);
  if (ub.kind == Kind::kZero)
    return RoundAndPack(ua.negative, ua.exponent, ua.significand, 0, faults_);

  // x is the operand of the larger magnitude.
  const bool aLarger =
      ua.exponent > ub.exponent || (ua.exponent == ub.exponent && ua.significand >= ub.significand);
  const Unpacked& x = aLarger ? ua : ub;
  const Unpacked& y = aLarger ? ub : ua;
  // Both significands with 63 guard bits below them, y shifted to x's
  // exponent with a sticky bit for what falls off.
  const auto withGuardBits = [](std::uint64_t significand) {
    return Wide{significand >> 1, significand << 63};
  };
  const Wide xBits = withGuardBits(x.significand);
  Wide yBits = withGuardBits(y.significand);
  const int distance = x.exponent - y.exponent;
  if (distance > 0) yBits = ShiftedRightSticky(yBits, distance);
  if (x.negative == y.negative) {
    return NormalizeRoundAndPack(x.negative, x.exponent + 1, Sum(xBits, yBits), faults_);
  }
  const Wide difference = Difference(xBits, yBits);
  if (difference.IsZero()) return Zero(false);
  return NormalizeRoundAndPack(x.negative, x.exponent + 1, difference, faults_);
}

Extended Arithmetic::RoundToInteger(Extended a) noexcept {
  const Unpacked ua = Unpack(a);
  switch (ua.kind) {
    case Kind::kUnsupported: return InvalidOperation(faults_);
    case Kind::kNaN: return PropagateNaN(a, ua, a, ua, faults_);
    case Kind::kZero:
    case Kind::kInfinity: return a;
    case Kind::kFinite: break;
  }
  if (ua.exponent >= 63) return a;                 // no fraction bits
  if (ua.exponent < -1) return Zero(ua.negative);  // below one half
  if (ua.exponent == -1) {                         // from one half to one
    return ua.significand > kIntegerBit ? One(ua.negative) : Zero(ua.negative);
  }
  // From 1 up: fraction bits below the integer part, rounded by the first
  // of them, ties to even.
  const int fractionBits = 63 - ua.exponent;
  std::uint64_t integer = ua.significand >> fractionBits;
  const std::uint64_t fraction = ua.significand & ((std::uint64_t{1} << fractionBits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
  if (fraction > half || (fraction == half && (integer & 1) != 0)) ++integer;
  const Extended magnitude = Extended::FromUint64(integer);
  return ua.negative ? magnitude.Negated() : magnitude;
}

bool Arithmetic::Less(Extended a, Extended b) noexcept {
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  if (ua.kind == Kind::kNaN || ub.kind == Kind::kNaN || ua.kind == Kind::kUnsupported ||
      ub.kind == Kind::kUnsupported) {
    return false;
  }
  // Magnitudes in order: zero, finite by exponent then significand, infinity.
  const auto rank = [](const Unpacked& u) {
    return u.kind == Kind::kZero ? 0 : u.kind == Kind::kFinite ? 1 : 2;
  };
  const auto magnitudeLess = [&](const Unpacked& x, const Unpacked& y) {
    if (rank(x) != rank(y)) return rank(x) < rank(y);
    if (x.kind != Kind::kFinite) return false;
    return x.exponent != y.exponent ? x.exponent < y.exponent : x.significand < y.significand;
  };
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) return false;
  const bool aNegative = ua.negative && ua.kind != Kind::kZero;
  const bool bNegative = ub.negative && ub.kind != Kind::kZero;
  if (aNegative != bNegative) return aNegative;
  return aNegative ? magnitudeLess(ub, ua) : magnitudeLess(ua, ub);
}

std::int64_t Arithmetic::RoundToInt64(Extended a) noexcept {
  const Extended rounded = RoundToInteger(a);
  const Unpacked u = Unpack(rounded);
  if (u.kind == Kind::kZero) return 0;
  if (u.kind == Kind::kFinite && u.negative && u.exponent == 63 && u.significand == kIntegerBit) {
    return INT64_MIN;  // -2^63 itself fits
  }
  // Out of range, or not a number: the x87 unit's "integer indefinite".
  if (u.kind != Kind::kFinite || u.exponent >= 63) {
    faults_.invalid = true;
    return INT64_MIN;
  }
  const auto magnitude = static_cast<std::int64_t>(u.significand >> (63 - u.exponent));
  return u.negative ? -magnitude : magnitude;
}

}  // namespace orvalis::soft

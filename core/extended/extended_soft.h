// SPDX-License-Identifier: MIT
// The extended arithmetic in software, for processors without an x87 unit
// and compilers whose long double is another format.
//
// A value is its three fields: the sign, the 15-bit biased exponent and the
// 64-bit significand with its explicit integer bit. Every operation gives the
// bits the x87 unit gives with a 64-bit significand and rounding to nearest,
// ties to even, with gradual underflow: one shared round-and-pack step does
// all rounding. Faults are flags in the Arithmetic context; nothing here
// touches the processor's floating-point state, so there is no mode to set or
// give back.
#pragma once

#include <bit>
#include <cstdint>

#include "core/extended/extended_concept.h"
#include "core/extended/extended_format.h"

namespace orvalis::soft {

class Extended {
 public:
  constexpr Extended() = default;  // +0

  // A small integer, exact.
  static constexpr Extended FromInteger(std::int32_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                 : static_cast<std::uint64_t>(value);
    Extended result = FromUint64(magnitude);
    return negative ? result.Negated() : result;
  }

  // An unsigned 64-bit integer, exact: its bits become the significand.
  static constexpr Extended FromUint64(std::uint64_t value) {
    if (value == 0) return Extended();
    const int shift = std::countl_zero(value);
    return FromFields(false,
                      static_cast<std::uint16_t>(extended_format::kExponentBias + 63 - shift),
                      value << shift);
  }

  // significand × 2^exponent, for constants; the significand's top bit set.
  static consteval Extended FromScaledSignificand(std::uint64_t significand, int exponent) {
    return FromFields(false,
                      static_cast<std::uint16_t>(exponent + 63 + extended_format::kExponentBias),
                      significand);
  }

  // The value with these fields, whatever they encode.
  static constexpr Extended FromFields(bool negative, std::uint16_t biasedExponent,
                                       std::uint64_t significand) {
    Extended result;
    result.signAndExponent_ = extended_format::SignAndExponent(negative, biasedExponent);
    result.significand_ = significand;
    return result;
  }

  constexpr bool negative() const { return extended_format::SignOf(signAndExponent_); }
  constexpr std::uint16_t biasedExponent() const {
    return extended_format::BiasedExponentOf(signAndExponent_);
  }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr Extended Negated() const {
    return FromFields(!negative(), biasedExponent(), significand_);
  }
  constexpr Extended Magnitude() const { return FromFields(false, biasedExponent(), significand_); }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// One computation: its fault flags. The operations are those of the x87
// backend, with the same results and the same faults.
class Arithmetic {
 public:
  Arithmetic() = default;
  Arithmetic(const Arithmetic&) = delete;
  Arithmetic& operator=(const Arithmetic&) = delete;

  Extended Multiply(Extended a, Extended b) noexcept;
  // Multiply(a, 10), for a long number's every digit: inline, and for a
  // normal value a shift, an addition and one rounding instead of a full
  // product.
  Extended MultiplyByTen(Extended a) noexcept;
  Extended Divide(Extended dividend, Extended divisor) noexcept;
  Extended Add(Extended a, Extended b) noexcept;
  // Rounds to an integral value, ties to even.
  Extended RoundToInteger(Extended a) noexcept;
  // Whether a is less than b; false when either is a NaN.
  bool Less(Extended a, Extended b) noexcept;
  // a rounded to an integer, ties to even, as a 64-bit integer; |a| < 2^63.
  std::int64_t RoundToInt64(Extended a) noexcept;

  Faults RaisedFaults() const noexcept { return faults_; }
  Faults TakeFaults() noexcept {
    const Faults faults = faults_;
    faults_ = Faults{};
    return faults;
  }

 private:
  Faults faults_;
};

inline Extended Arithmetic::MultiplyByTen(Extended a) noexcept {
  using extended_format::kIntegerBit;
  using extended_format::kMaxBiasedExponent;
  const std::uint16_t biased = a.biasedExponent();
  const std::uint64_t significand = a.significand();
  // Zeros, denormals, unnormals, infinities, NaNs, and values with a biased
  // exponent above 7FFA (whose product may overflow) take the general way.
  if (biased == 0 || biased > kMaxBiasedExponent - 5 || (significand & kIntegerBit) == 0) {
    return Multiply(a, Extended::FromInteger(10));
  }
  // The exact product, s × 10 = s × 8 + s × 2 = high × 2^64 + low: with
  // 2^63 <= s < 2^64, high is 5 to 9, so the product has 67 bits (high
  // below 8) or 68, and its top 64 are the significand, shifted by 3 or 4.
  const std::uint64_t times8 = significand << 3;
  const std::uint64_t low = times8 + (significand << 1);
  const std::uint64_t high = (significand >> 61) + (significand >> 63) + (low < times8 ? 1 : 0);
  const int shift = high >= 8 ? 4 : 3;
  std::uint64_t rounded = (high << (64 - shift)) | (low >> shift);
  // Round to nearest, ties to even, on the `shift` bits shifted out.
  const std::uint64_t lost = low & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  int exponent = biased + shift;
  if (lost > half || (lost == half && (rounded & 1) != 0)) {
    // All ones carried out of the top: only a 67-bit product just below
    // 2^67 does it, so the exponent stays below the infinities' (checked
    // above: at most biased + 4).
    if (++rounded == 0) {
      rounded = kIntegerBit;
      ++exponent;
    }
  }
  return Extended::FromFields(a.negative(), static_cast<std::uint16_t>(exponent), rounded);
}

static_assert(ExtendedArithmetic<Extended, Arithmetic>);

}  // namespace orvalis::soft

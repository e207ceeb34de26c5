// SPDX-License-Identifier: MIT
// The x87 extended format, field by field: the one place that states its
// constants and how its 80 bits pack.
//
//   bit 79        sign
//   bits 78..64   biased exponent, 15 bits, bias 16383
//   bits 63..0    significand, with an explicit integer bit (bit 63)
//
// A normal value is significand · 2^(biased exponent - 16383 - 63); a biased
// exponent of 0 holds zeros and denormals, worth significand · 2^(1 - 16383 - 63);
// the largest biased exponent holds infinities (significand 8000000000000000)
// and NaNs. An encoding with a clear integer bit and any other non-zero
// exponent (an "unnormal") is produced by no arithmetic; the x87 unit treats
// it as an invalid operand.
#pragma once

#include <cstdint>

namespace orvalis::extended_format {

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
inline constexpr std::uint16_t kSignBit = 0x8000;  // in the upper 16 bits
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The bit below the integer bit tells a quiet NaN from a signaling one.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
inline constexpr int kSignificandBits = 64;

// The upper 16 bits: the sign, then the biased exponent.
constexpr std::uint16_t SignAndExponent(bool negative, std::uint16_t biasedExponent) {
  return static_cast<std::uint16_t>((negative ? kSignBit : 0u) |
                                    (biasedExponent & kMaxBiasedExponent));
}
constexpr bool SignOf(std::uint16_t signAndExponent) { return (signAndExponent & kSignBit) != 0; }
constexpr std::uint16_t BiasedExponentOf(std::uint16_t signAndExponent) {
  return signAndExponent & kMaxBiasedExponent;
}

}  // namespace orvalis::extended_format

// SPDX-License-Identifier: MIT
// The software arithmetic against the x87 unit, bit for bit and fault for
// fault, on seeded random operands weighted towards the hard cases: ties,
// results at the denormal boundary, the edges of overflow, all-ones and
// all-zeros significands, zeros of both signs and infinities.
//
// ORVALIS_SOFT_FLOAT_PAIRS sets the number of operand pairs per operation
// (10^7 by default).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/extended/extended_soft.h"
#include "core/extended/extended_x87.h"

namespace orvalis {
namespace {

struct Fields {
  bool negative;
  std::uint16_t exponent;
  std::uint64_t significand;
};

x87::Extended ToX87(const Fields& f) {
  return x87::Extended::FromFields(f.negative, f.exponent, f.significand);
}
soft::Extended ToSoft(const Fields& f) {
  return soft::Extended::FromFields(f.negative, f.exponent, f.significand);
}

template <typename E>
std::string Show(const E& e) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X %016llX", (e.negative() ? 0x8000 : 0) | e.biasedExponent(),
                static_cast<unsigned long long>(e.significand()));
  return text;
}

template <typename A, typename B>
bool SameBits(const A& a, const B& b) {
  return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
         a.significand() == b.significand();
}

bool SameFaults(const Faults& a, const Faults& b) {
  return a.invalid == b.invalid && a.divideByZero == b.divideByZero && a.overflow == b.overflow;
}

std::uint64_t PairsPerOperation() {
  const char* text = std::getenv("ORVALIS_SOFT_FLOAT_PAIRS");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 10'000'000;
}

// Operands of every kind the core can meet, the hard ones often.
class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : random_(seed) {}

  Fields Next() {
    Fields f{Below(2) == 0, 0, 0};
    switch (Below(16)) {
      case 0:
        f.exponent = 0;
        f.significand = Below(3) == 0 ? 0 : Significand() >> Below(64);
        break;
      case 1:
        f.exponent = 0x7FFF;
        f.significand = std::uint64_t{1} << 63;
        break;  // infinity
      case 2:
        f.exponent = static_cast<std::uint16_t>(1 + Below(80));
        f.significand = Significand();
        break;
      case 3:
        f.exponent = static_cast<std::uint16_t>(0x7FFE - Below(80));
        f.significand = Significand();
        break;
      case 4:
      case 5:
      case 6:
        f.exponent = static_cast<std::uint16_t>(16383 - 8200 + Below(16400));
        f.significand = Significand();
        break;
      case 7:  // small integers and their neighbours, as the digits of a text are
        f = FromInteger(Below(1000));
        break;
      default:
        f.exponent = static_cast<std::uint16_t>(1 + Below(0x7FFE));
        f.significand = Significand();
        break;
    }
    return f;
  }

  // A second operand that makes ties or exact results likely with the first.
  Fields Partner(const Fields& a) {
    if (Below(4) != 0) return Next();
    Fields b = Next();
    if (b.exponent == 0x7FFF) return b;
    // Few significant bits: products and sums land on or next to half-way.
    b.significand = (std::uint64_t{1} << 63) | (Below(2) == 0 ? std::uint64_t{1} << 62 : 0) |
                    (Below(2) == 0 ? std::uint64_t{1} : 0) << Below(63);
    if (Below(2) == 0 && a.exponent != 0 && a.exponent != 0x7FFF) {
      // Exponents that put the result at the denormal boundary or at overflow.
      const int target =
          Below(2) == 0 ? static_cast<int>(Below(70)) - 64 : 0x7FFF - static_cast<int>(Below(3));
      const int exponent = target - (static_cast<int>(a.exponent) - 16383);
      if (exponent > 0 && exponent < 0x7FFF) b.exponent = static_cast<std::uint16_t>(exponent);
    }
    return b;
  }

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  std::uint64_t Significand() {
    switch (Below(8)) {
      case 0: return ~std::uint64_t{0};       // all ones
      case 1: return std::uint64_t{1} << 63;  // all zeros
      case 2:
        return (std::uint64_t{1} << 63) |
               (random_() >> Below(64));              // leading zeros in the fraction
      case 3: return ~std::uint64_t{0} << Below(64);  // trailing zeros
      default: return random_() | (std::uint64_t{1} << 63);
    }
  }
  static Fields FromInteger(std::uint64_t n) {
    if (n == 0) return Fields{false, 0, 0};
    const int shift = __builtin_clzll(n);
    return Fields{false, static_cast<std::uint16_t>(16383 + 63 - shift), n << shift};
  }

  std::mt19937_64 random_;
};

template <typename X87Op, typename SoftOp>
void CompareBinary(const char* name, std::uint64_t seed, X87Op x87Op, SoftOp softOp) {
  OperandGenerator generator(seed);
  x87::Arithmetic hardware;
  soft::Arithmetic software;
  const std::uint64_t pairs = PairsPerOperation();
  std::uint64_t denormal = 0, overflow = 0, invalid = 0, divideByZero = 0;
  for (std::uint64_t k = 0; k < pairs; ++k) {
    const Fields a = generator.Next();
    const Fields b = generator.Partner(a);
    const auto expected = x87Op(hardware, ToX87(a), ToX87(b));
    const auto actual = softOp(software, ToSoft(a), ToSoft(b));
    const Faults expectedFaults = hardware.TakeFaults();
    const Faults actualFaults = software.TakeFaults();
    if (!SameBits(expected, actual) || !SameFaults(expectedFaults, actualFaults)) {
      FAIL() << name << " of " << Show(ToSoft(a)) << " and " << Show(ToSoft(b)) << ": x87 "
             << Show(expected) << " faults " << expectedFaults.invalid
             << expectedFaults.divideByZero << expectedFaults.overflow << ", software "
             << Show(actual) << " faults " << actualFaults.invalid << actualFaults.divideByZero
             << actualFaults.overflow << " (pair " << k << ")";
    }
    denormal += expected.biasedExponent() == 0 && expected.significand() != 0;
    overflow += expectedFaults.overflow;
    invalid += expectedFaults.invalid;
    divideByZero += expectedFaults.divideByZero;
  }
  std::printf(
      "%s: %llu pairs alike; among them %llu denormal results, %llu overflows, %llu invalid, "
      "%llu divisions by zero\n",
      name, static_cast<unsigned long long>(pairs), static_cast<unsigned long long>(denormal),
      static_cast<unsigned long long>(overflow), static_cast<unsigned long long>(invalid),
      static_cast<unsigned long long>(divideByZero));
}

TEST(SoftFloatAgainstX87, Multiply) {
  CompareBinary(
      "product", 1,
      [](x87::Arithmetic& h, x87::Extended a, x87::Extended b) { return h.Multiply(a, b); },
      [](soft::Arithmetic& s, soft::Extended a, soft::Extended b) { return s.Multiply(a, b); });
}

// Against the x87 unit's full product by 10, on every kind of operand.
TEST(SoftFloatAgainstX87, MultiplyByTen) {
  CompareBinary(
      "tenfold", 8,
      [](x87::Arithmetic& h, x87::Extended a, x87::Extended) {
        return h.Multiply(a, x87::Extended::FromInteger(10));
      },
      [](soft::Arithmetic& s, soft::Extended a, soft::Extended) { return s.MultiplyByTen(a); });
}

// Where the short way's rounding is easiest to get wrong: products just
// below 2^67 and 2^68 (a carry out of the top), ties on the 3 and 4 bits
// shifted out, and the top binades, where the product overflows.
TEST(SoftFloatAgainstX87, MultiplyByTenAtRoundingAndOverflowEdges) {
  x87::Arithmetic hardware;
  soft::Arithmetic software;
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  // 2^67 / 10 = CCCCCCCCCCCCCCCC.CC..: its neighbours give products next to
  // 2^67; 2^68 / 10 is past the significands, so ~0 gives the largest product.
  const std::uint64_t edges[] = {
      0xCCCCCCCCCCCCCCCC, 0xCCCCCCCCCCCCCCCD, 0xCCCCCCCCCCCCCCCB, ~std::uint64_t{0}, kTop,
      kTop | 1,           kTop | 2,           kTop | 3,           kTop | 4,          kTop | 8,
      0xCCCCCCCCCCCCCCC8, 0xCCCCCCCCCCCCCCC4};
  for (const std::uint64_t base : edges) {
    for (std::uint64_t step = 0; step < 64; ++step) {
      const std::uint64_t significand = base - 32 + step;
      if ((significand & kTop) == 0) continue;
      for (const std::uint16_t exponent : {1, 2, 16383, 0x7FF9, 0x7FFA, 0x7FFB, 0x7FFC, 0x7FFE}) {
        const Fields a{step % 2 == 1, exponent, significand};
        const auto expected = hardware.Multiply(ToX87(a), x87::Extended::FromInteger(10));
        const auto actual = software.MultiplyByTen(ToSoft(a));
        ASSERT_TRUE(SameBits(expected, actual))
            << Show(ToSoft(a)) << " x 10: x87 " << Show(expected) << ", software " << Show(actual);
        ASSERT_TRUE(SameFaults(hardware.TakeFaults(), software.TakeFaults())) << Show(ToSoft(a));
      }
    }
  }
}

TEST(SoftFloatAgainstX87, Divide) {
  CompareBinary(
      "quotient", 2,
      [](x87::Arithmetic& h, x87::Extended a, x87::Extended b) { return h.Divide(a, b); },
      [](soft::Arithmetic& s, soft::Extended a, soft::Extended b) { return s.Divide(a, b); });
}

TEST(SoftFloatAgainstX87, Add) {
  CompareBinary(
      "sum", 3, [](x87::Arithmetic& h, x87::Extended a, x87::Extended b) { return h.Add(a, b); },
      [](soft::Arithmetic& s, soft::Extended a, soft::Extended b) { return s.Add(a, b); });
}

// The smaller operand shifted right by every distance across both halves of
// the 128 bits it is aligned in, with and without bits falling off, for sums
// and differences: where the sticky bit and the carry are easiest to lose.
TEST(SoftFloatAgainstX87, AddAtEveryAlignmentDistance) {
  std::mt19937_64 random(7);
  x87::Arithmetic hardware;
  soft::Arithmetic software;
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const std::uint64_t significands[] = {kTop, kTop | 1, ~std::uint64_t{0}, kTop | (kTop >> 1)};
  for (int distance = 0; distance <= 130; ++distance) {
    for (int k = 0; k < 200; ++k) {
      const Fields a{false, 16383, k < 4 ? significands[k] : random() | kTop};
      const Fields b{k % 2 == 1, static_cast<std::uint16_t>(16383 - distance),
                     k % 8 < 4 ? significands[k % 4] : random() | kTop};
      const auto expected = hardware.Add(ToX87(a), ToX87(b));
      const auto actual = software.Add(ToSoft(a), ToSoft(b));
      ASSERT_TRUE(SameBits(expected, actual))
          << Show(ToSoft(a)) << " + " << Show(ToSoft(b)) << ": x87 " << Show(expected)
          << ", software " << Show(actual);
    }
  }
}

TEST(SoftFloatAgainstX87, RoundToInteger) {
  CompareBinary(
      "rounding", 4,
      [](x87::Arithmetic& h, x87::Extended a, x87::Extended) { return h.RoundToInteger(a); },
      [](soft::Arithmetic& s, soft::Extended a, soft::Extended) { return s.RoundToInteger(a); });
}

TEST(SoftFloatAgainstX87, LessAndInt64) {
  OperandGenerator generator(5);
  x87::Arithmetic hardware;
  soft::Arithmetic software;
  const std::uint64_t pairs = PairsPerOperation();
  for (std::uint64_t k = 0; k < pairs; ++k) {
    const Fields a = generator.Next();
    const Fields b = generator.Partner(a);
    ASSERT_EQ(hardware.Less(ToX87(a), ToX87(b)), software.Less(ToSoft(a), ToSoft(b)))
        << Show(ToSoft(a)) << " < " << Show(ToSoft(b));
    // Within the 64-bit integers, as the core uses it.
    if (a.exponent != 0x7FFF && a.exponent < 16383 + 63) {
      ASSERT_EQ(hardware.RoundToInt64(ToX87(a)), software.RoundToInt64(ToSoft(a)))
          << Show(ToSoft(a));
    }
    hardware.TakeFaults();
  }
}

TEST(SoftFloatAgainstX87, IntegersConvertAlike) {
  std::mt19937_64 random(6);
  for (int k = 0; k < 100000; ++k) {
    const std::uint64_t n = random() >> (random() % 64);
    ASSERT_TRUE(SameBits(x87::Extended::FromUint64(n), soft::Extended::FromUint64(n))) << n;
    const auto small = static_cast<std::int32_t>(random());
    ASSERT_TRUE(SameBits(x87::Extended::FromInteger(small), soft::Extended::FromInteger(small)))
        << small;
  }
}

}  // namespace
}  // namespace orvalis

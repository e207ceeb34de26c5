// SPDX-License-Identifier: MIT
// The extended arithmetic on the x87 unit.
//
// A value is a `long double` in the x87 register format. Each operation is
// one x87 instruction in an `asm volatile` statement, so the compiler can
// neither fold it at compile time nor move it across the control-word loads
// of `Arithmetic`: the steps run exactly in the order they are written.
//
// Faults are the x87 status word's own sticky flags: with every exception
// masked, the unit raises IE, ZE and OE and delivers the IEEE default result,
// and `Arithmetic::RaisedFaults` reads them. That keeps the cost of an
// operation at one instruction; the mode is set and restored once per
// context, not around every operation.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/extended/extended_concept.h"
#include "core/extended/extended_format.h"

namespace orvalis::x87 {

class Extended {
 public:
  constexpr Extended() = default;  // +0

  // A small integer, exact.
  static constexpr Extended FromInteger(std::int32_t value) {
    return Extended(static_cast<long double>(value));
  }

  // An unsigned 64-bit integer, exact. Below 2^63 the unit loads it itself
  // (fild), which is faster than building the fields in memory; above, its
  // bits become the significand.
  static Extended FromUint64(std::uint64_t value) {
    if (value < (std::uint64_t{1} << 63)) {
      return Extended(static_cast<long double>(static_cast<std::int64_t>(value)));
    }
    return FromFields(false, extended_format::kExponentBias + 63, value);
  }

  // significand × 2^exponent, for constants: exact, and evaluated by the
  // compiler only, since it scales one bit at a time.
  static consteval Extended FromScaledSignificand(std::uint64_t significand, int exponent) {
    long double value = static_cast<long double>(significand);
    for (; exponent > 0; --exponent) value *= 2;
    for (; exponent < 0; ++exponent) value /= 2;
    return Extended(value);
  }

  // The value with these fields, whatever they encode (NaNs and unnormals too).
  static Extended FromFields(bool negative, std::uint16_t biasedExponent,
                             std::uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint16_t signAndExponent =
        extended_format::SignAndExponent(negative, biasedExponent);
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    Extended result;
    std::memcpy(&result.value_, bytes, sizeof bytes);
    return result;
  }

  bool negative() const { return extended_format::SignOf(SignAndExponent()); }
  std::uint16_t biasedExponent() const {
    return extended_format::BiasedExponentOf(SignAndExponent());
  }
  std::uint64_t significand() const {
    std::uint64_t significand;
    std::memcpy(&significand, &value_, 8);
    return significand;
  }

  // Sign changes are exact and raise nothing. fchs flips the sign bit
  // alone, NaNs included, and keeps the value in the unit's registers.
  Extended Negated() const {
    long double negated;
    asm("fchs" : "=t"(negated) : "0"(value_));
    return Extended(negated);
  }
  Extended Magnitude() const { return WithSign(false); }

 private:
  friend class Arithmetic;

  constexpr explicit Extended(long double value) : value_(value) {}

  std::uint16_t SignAndExponent() const {
    std::uint16_t signAndExponent;
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
    return signAndExponent;
  }
  Extended WithSign(bool negative) const {
    return FromFields(negative, biasedExponent(), significand());
  }

  long double value_ = 0.0L;
};

// One computation under the fixed mode: 64-bit significand, round to nearest
// with ties to even, every exception masked. The constructor saves the
// caller's control word; the destructor leaves no fault flag raised (nor any
// the caller unmasks) and puts the caller's control word back, on every way
// out. TakeFaults clears every flag.
//
// The status word is read, and the flags cleared, as seldom as possible:
// reading it waits for every pending x87 operation, and clearing it (fnclex)
// costs more than all the arithmetic of a short reading. A caller's fault
// flag may still be up when a computation starts; computations that find a
// fault run again from clear flags before they report it.
class Arithmetic {
 public:
  Arithmetic() noexcept {
    asm volatile("fnstcw %0" : "=m"(callerControlWord_));
    asm volatile("fldcw %0" : : "m"(kFixedControlWord));
  }
  ~Arithmetic() {
    // The faults are cleared, and so is any flag that the caller's control
    // word unmasks, which would trap as soon as that word is back. An
    // inexact, underflow or denormal flag that the caller masks stays, as
    // after any arithmetic of the caller's own: every inexact result raises
    // one, and clearing it (fnclex) costs about 200 cycles on AMD Zen, more
    // than the rest of a whole conversion's arithmetic.
    if (flagsMayBeRaised_) {
      const std::uint16_t mustClear = kFaultFlags | (~callerControlWord_ & kExceptionFlags);
      if ((StatusWord() & mustClear) != 0) asm volatile("fnclex");
    }
    asm volatile("fldcw %0" : : "m"(callerControlWord_));
  }
  Arithmetic(const Arithmetic&) = delete;
  Arithmetic& operator=(const Arithmetic&) = delete;

  Extended Multiply(Extended a, Extended b) noexcept {
    long double product;
    flagsMayBeRaised_ = true;
    asm volatile("fmulp" : "=t"(product) : "0"(a.value_), "u"(b.value_) : "st(1)");
    return Extended(product);
  }

  Extended MultiplyByTen(Extended a) noexcept { return Multiply(a, Extended::FromInteger(10)); }

  Extended Divide(Extended dividend, Extended divisor) noexcept {
    long double quotient;
    // In AT&T syntax, "fdivp" stores st(0) / st(1) into st(1) and pops it.
    flagsMayBeRaised_ = true;
    asm volatile("fdivp" : "=t"(quotient) : "0"(dividend.value_), "u"(divisor.value_) : "st(1)");
    return Extended(quotient);
  }

  Extended Add(Extended a, Extended b) noexcept {
    long double sum;
    flagsMayBeRaised_ = true;
    asm volatile("faddp" : "=t"(sum) : "0"(a.value_), "u"(b.value_) : "st(1)");
    return Extended(sum);
  }

  // Rounds to an integral value, ties to even.
  Extended RoundToInteger(Extended a) noexcept {
    long double rounded;
    flagsMayBeRaised_ = true;
    asm volatile("frndint" : "=t"(rounded) : "0"(a.value_));
    return Extended(rounded);
  }

  // Whether a is less than b; false when either is a NaN.
  bool Less(Extended a, Extended b) noexcept {
    flagsMayBeRaised_ = true;
    bool greater;
    // fucomip compares st(0) = b with st(1) = a; "above" (CF and ZF clear)
    // means b > a, and is false for an unordered pair.
    asm volatile("fucomip %%st(1), %%st\n\tfstp %%st(0)"
                 : "=@cca"(greater)
                 : "t"(b.value_), "u"(a.value_)
                 : "st", "st(1)");
    return greater;
  }

  // a rounded to an integer, ties to even, as a 64-bit integer; |a| < 2^63.
  std::int64_t RoundToInt64(Extended a) noexcept {
    std::int64_t integer;
    flagsMayBeRaised_ = true;
    asm volatile("fistpll %0" : "=m"(integer) : "t"(a.value_) : "st");
    return integer;
  }

  // The faults raised since the context began or since TakeFaults; they
  // stay raised. The caller's own fault flags may be among them.
  Faults RaisedFaults() const noexcept { return FaultsIn(StatusWord()); }

  // The same, and every exception flag cleared: the computation goes on, or
  // ends, with none raised.
  Faults TakeFaults() noexcept {
    const std::uint16_t status = StatusWord();
    ClearIfRaised(status);
    flagsMayBeRaised_ = false;
    return FaultsIn(status);
  }

 private:
  // 0x037F: bits 0-5 mask all six exceptions, bit 6 is reserved (1), bits
  // 8-9 = 11 select the 64-bit significand, bits 10-11 = 00 round to nearest.
  static constexpr std::uint16_t kFixedControlWord = 0x037F;
  // Status word flags: IE (bit 0), DE (1), ZE (2), OE (3), UE (4), PE (5).
  static constexpr std::uint16_t kInvalidFlag = 0x0001;
  static constexpr std::uint16_t kZeroDivideFlag = 0x0004;
  static constexpr std::uint16_t kOverflowFlag = 0x0008;
  static constexpr std::uint16_t kFaultFlags = kInvalidFlag | kZeroDivideFlag | kOverflowFlag;
  // The same bits mask the exceptions in the control word.
  static constexpr std::uint16_t kExceptionFlags = 0x003F;

  static std::uint16_t StatusWord() noexcept {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status));
    return status;
  }
  static void ClearIfRaised(std::uint16_t status) noexcept {
    if ((status & kExceptionFlags) != 0) asm volatile("fnclex");
  }
  static Faults FaultsIn(std::uint16_t status) noexcept {
    return Faults{.invalid = (status & kInvalidFlag) != 0,
                  .divideByZero = (status & kZeroDivideFlag) != 0,
                  .overflow = (status & kOverflowFlag) != 0};
  }

  std::uint16_t callerControlWord_ = 0;
  // Whether an operation, or the caller, may have raised a flag since the
  // status word was last read and cleared.
  bool flagsMayBeRaised_ = true;
};

static_assert(ExtendedArithmetic<Extended, Arithmetic>);

}  // namespace orvalis::x87

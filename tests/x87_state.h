// SPDX-License-Identifier: MIT
// The x87 unit's control and status words, for tests that check what the
// operations leave behind: the caller's control word, and no fault flag
// raised. Only where there is an x87 unit.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define ORVALIS_TESTS_HAVE_X87 1

namespace orvalis::testing_x87 {

// The six exception flags of the status word (and the exception masks of
// the control word): invalid, denormal, zero divide, overflow, underflow,
// precision.
inline constexpr std::uint16_t kExceptionBits = 0x3F;
// The flags of the faults that are errors: invalid, zero divide, overflow.
// The others (inexact above all) may stay raised after an operation, as
// after any arithmetic, where the caller masks them.
inline constexpr std::uint16_t kFaultBits = 0x0D;
// The precision (inexact) exception's flag and mask.
inline constexpr std::uint16_t kInexactBit = 0x20;

inline std::uint16_t ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

inline void SetControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

inline std::uint16_t StatusWord() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=am"(status));
  return status;
}

inline std::uint16_t ExceptionFlags() { return StatusWord() & kExceptionBits; }
inline std::uint16_t FaultFlags() { return StatusWord() & kFaultBits; }

inline void ClearExceptionFlags() { asm volatile("fnclex"); }

}  // namespace orvalis::testing_x87

#endif

// The 80-bit extended real and the few operations the core performs on it.
//
// Every value the calculator reads, computes or writes is an x87 extended
// real: a sign bit, a 15-bit exponent field (bias 16383) and a 64-bit
// significand with an explicit integer bit. The operations round to nearest,
// ties to even, at 64 bits, with gradual underflow. Invalid operations,
// divisions by zero and overflows do not trap: an `Arithmetic` context
// collects them as sticky fault flags, which the caller turns into errors.
//
// The interface is small on purpose (construction from fields and integers,
// multiply, divide, add, round to integer, the fault flags) so that a software
// implementation can stand in where the processor has no x87 unit.
#pragma once

#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && \
    (defined(__GNUC__) || defined(__clang__))
#include "extended_x87.h"
#else
#error "This build needs the x87 80-bit long double (x86 or x86-64 with GCC or Clang)."
#endif

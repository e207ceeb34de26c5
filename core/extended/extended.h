// SPDX-License-Identifier: MIT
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
// multiply (and by ten, for a long number's every digit), divide, add, round
// to integer, compare, convert to a 64-bit integer, the fault flags): the
// x87 unit gives it on x86 (extended_x87.h), a software implementation
// everywhere (extended_soft.h), bit for bit alike.
#pragma once

#include <cfloat>

// ORVALIS_SOFT_FLOAT chooses the software implementation; the build sets it
// wherever long double is not the x87 format, and on request.
#if defined(ORVALIS_SOFT_FLOAT) && ORVALIS_SOFT_FLOAT
#include "core/extended/extended_soft.h"
namespace orvalis {
using soft::Arithmetic;
using soft::Extended;
}  // namespace orvalis
#elif (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && \
    (defined(__GNUC__) || defined(__clang__))
#include "core/extended/extended_x87.h"
namespace orvalis {
using x87::Arithmetic;
using x87::Extended;
}  // namespace orvalis
#else
#error "No x87 long double here: build with ORVALIS_SOFT_FLOAT."
#endif

// SPDX-License-Identifier: MIT
// Fault conditions of the extended arithmetic, collected as sticky flags.
#pragma once

namespace orvalis {

struct Faults {
  bool invalid = false;       // 0 / 0 and the like
  bool divideByZero = false;  // a non-zero value divided by zero
  bool overflow = false;      // a rounded result beyond the largest finite value

  bool Any() const { return invalid || divideByZero || overflow; }
};

}  // namespace orvalis

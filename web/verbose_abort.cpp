// SPDX-License-Identifier: MIT
// What libc++ calls when it would have thrown (the module has no exceptions):
// stop at once. Its own version formats a message with printf, which would
// bring the whole of stdio into the module.
#include <__verbose_abort>

namespace std {

[[noreturn]] void __libcpp_verbose_abort(char const*, ...) noexcept { __builtin_trap(); }

}  // namespace std

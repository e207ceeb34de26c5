// SPDX-License-Identifier: MIT
// The box for an error outside the window's loop (while the window is made,
// or after it has closed), which the error box never sees: the platform's
// own box, as it has always shown such errors, the same in every window.
#pragma once

#include <string>
#include <string_view>

namespace orvalis::design {

inline constexpr std::string_view kLastResortCaption = "Application Error";

// "Exception KIND in module MODULE at 00000000." and a line feed, then the
// message, with a "." appended when it is not empty and does not end in
// one: a rule unlike the error box's (WithClosingPeriod), which leaves ")"
// or "!" as they are. KIND is the error's kind ("EConvertError", or
// "Exception" for one of no kind of the core's), MODULE the program's file
// name without its folder; no address within the module is kept, so it
// reads 00000000.
std::string LastResortText(std::string_view kindName, std::string_view module,
                           std::string_view message);

}  // namespace orvalis::design

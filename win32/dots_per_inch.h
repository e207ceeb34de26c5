// SPDX-License-Identifier: MIT
// The resolution a window is shown at: its monitor's, where Windows tells
// each window its own (Windows 10 1607 on, the program being aware of each
// monitor's), else the screen's.
#pragma once

#include <windows.h>

namespace orvalis::win32 {

int DotsPerInchOf(HWND window);

// `pixels` at 96 dots per inch, at `dotsPerInch`.
inline int Scaled(int pixels, int dotsPerInch) { return MulDiv(pixels, dotsPerInch, 96); }

}  // namespace orvalis::win32

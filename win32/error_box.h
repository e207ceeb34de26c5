// SPDX-License-Identifier: MIT
// The error box: an error's message, with its closing period, captioned with
// the application's title, with the error icon and one OK button, modal for
// the whole application. A message too long for a box shows its beginning
// and end, with the whole of it behind "Podrobnosti".
#pragma once

#include <windows.h>

#include <string_view>

namespace orvalis::win32 {

// Shows `message` (UTF-8) in a box owned by `application`, the application's
// window, and returns once the user has dismissed it. Every visible and
// enabled top-level window of the thread is disabled while the box is open;
// the box opens on the monitor of the window that was active, which is
// active again afterwards, with the focus where it was.
void ReportError(HWND application, std::string_view message);

}  // namespace orvalis::win32

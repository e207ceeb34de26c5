// SPDX-License-Identifier: MIT
#include "design/text_window.h"

namespace orvalis::design {

// Decides from lengths alone, without the text, whether a box's window is out of date; any one of
// four conditions is enough.
bool MustMoveWindow(std::size_t before, std::size_t shown, std::size_t after,
                    std::size_t selectionStart, std::size_t selectionEnd,
                    const TextWindowLimits& limits) {
  const bool nearStart = before > 0 && selectionStart < limits.edge;
  // Added rather than subtracted, since shown - edge would wrap around when shown is smaller. With
  // 1,024 shown and an edge of 128, a selection end from 897 on is near.
  const bool nearEnd = after > 0 && selectionEnd + limits.edge > shown;
  const bool holdsTooMuch = shown > limits.longestShownWhole;
  const bool windowed = before > 0 || after > 0;
  const bool shortEnough = before + shown + after <= limits.longestShownWhole;
  return nearStart || nearEnd || holdsTooMuch || (windowed && shortEnough);
}

}  // namespace orvalis::design

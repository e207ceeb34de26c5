// SPDX-License-Identifier: MIT
// How the window's layout, designed at 96 dots per inch for a window font
// whose text "0" is 13 pixels high, follows the screen and the font at hand:
// the window font grows with the dots per inch, and every control's box and
// label font with the ratio of that font's measured text height to 13.
#pragma once

#include "design/window_design.h"

namespace orvalis::design {

// The window font's character height on a screen of `dotsPerInch`, rounded
// to the nearest pixel: 11 at 96, 14 at 120, 17 at 144, 22 at 192.
int WindowFontPixels(int dotsPerInch);

// A control's box with each edge multiplied by textHeight / 13 and rounded
// to the nearest pixel (the right and bottom edges as left + width and
// top + height); unchanged when the text height is 13.
Box ScaledBox(const Box& designBox, int textHeight);

// A label font designed `designPixels` high at 96 dots per inch: its size in
// points multiplied by textHeight / 13 and rounded to whole points, given
// back in pixels of the layout. The text height already carries the screen's
// resolution, so the result is not scaled by it again.
int ScaledLabelFontPixels(int designPixels, int textHeight);

// A button's width: that of its scaled box, or more where the face at hand
// sets its caption wider than the design's face does (a stand-in for it,
// rounded sizes), so that the caption shows whole inside the button's
// border, kButtonBorder pixels on either side.
inline constexpr int kButtonBorder = 4;
int ButtonWidth(int scaledWidth, int captionWidth);

}  // namespace orvalis::design

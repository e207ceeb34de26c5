// SPDX-License-Identifier: MIT
// How the window's layout, designed at 96 dots per inch for a window font
// whose text is 13 pixels high, follows the screen and the font at hand.
#pragma once

#include <QRect>

#include "design/window_design.h"

namespace orvalis {

// The text height the layout is designed for, and the window font's
// character height at 96 dots per inch.
using design::kDesignTextHeight;
using design::kWindowFontPixels;

// The window font's character height on a screen of `dotsPerInch`, rounded
// to the nearest pixel.
int WindowFontPixels(double dotsPerInch);

// A control's box with each edge multiplied by textHeight / 13 and rounded
// to the nearest pixel; unchanged when the text height is 13.
QRect ScaledBox(const QRect& designBox, int textHeight);

// A label font designed `designPixels` high at 96 dots per inch: its size in
// points multiplied by textHeight / 13 and rounded to whole points, given
// back in pixels of the layout. Unchanged when the text height is 13.
int ScaledLabelFontPixels(int designPixels, int textHeight);

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// The application's icon: a square spiral of cyan and blue cells.
#pragma once

#include <string>

#include "design/picture.h"

namespace orvalis {

// 8 × 8 cells of `pixelsPerCell` square pixels each, fully opaque; 4 gives
// the 32 × 32 icon.
Picture SpiralIcon(int pixelsPerCell = 4);

// For a platform that crops the icon to a circle or another shape: `size`
// pixels square (a multiple of 16), the spiral at half the size in the
// middle on the window's face colour. Its corners lie 0.354 of the size
// from the centre (√2 / 4), inside the circle of radius 0.4 that every crop
// keeps.
Picture MaskableSpiralIcon(int size);

// The same cells as a scalable SVG image, 32 units square.
std::string SpiralIconSvg();

}  // namespace orvalis

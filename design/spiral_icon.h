// SPDX-License-Identifier: MIT
// The application's icon: a square spiral of cyan and blue cells.
#pragma once

#include <string>

#include "design/picture.h"

namespace orvalis {

// 8 × 8 cells of `pixelsPerCell` square pixels each, fully opaque; 4 gives
// the 32 × 32 icon.
Picture SpiralIcon(int pixelsPerCell = 4);

// The same cells as a scalable SVG image, 32 units square.
std::string SpiralIconSvg();

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// The application's icon: a square spiral of cyan and blue cells.
#pragma once

#include <QByteArray>
#include <QImage>

namespace orvalis {

// 8 × 8 cells of `pixelsPerCell` square pixels each, fully opaque; 4 gives
// the 32 × 32 icon.
QImage SpiralIcon(int pixelsPerCell = 4);

// The same cells as a scalable SVG image, 32 units square.
QByteArray SpiralIconSvg();

}  // namespace orvalis

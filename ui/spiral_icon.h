// The application's icon: a square spiral of cyan and blue cells.
#pragma once

#include <QImage>

namespace orvalis {

// 8 × 8 cells of `pixelsPerCell` square pixels each, fully opaque; 4 gives
// the 32 × 32 icon.
QImage SpiralIcon(int pixelsPerCell = 4);

}  // namespace orvalis

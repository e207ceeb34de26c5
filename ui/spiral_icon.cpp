#include "spiral_icon.h"

#include <array>

namespace orvalis {

namespace {

// Row by row from the top: C cyan, B blue.
constexpr std::array<const char*, 8> kCells = {
    "CCCCCCCB",
    "CBBBBBCB",
    "CBCCCBCB",
    "CBCBCBCB",
    "CBCBCBCB",
    "CBCBBBCB",
    "CBCCCCCB",
    "CBBBBBBB",
};

constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);

}  // namespace

QImage SpiralIcon(int pixelsPerCell) {
  const int cells = static_cast<int>(kCells.size());
  QImage icon(cells * pixelsPerCell, cells * pixelsPerCell, QImage::Format_RGB32);
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      icon.setPixel(x, y, kCells[y / pixelsPerCell][x / pixelsPerCell] == 'C' ? kCyan : kBlue);
    }
  }
  return icon;
}

}  // namespace orvalis

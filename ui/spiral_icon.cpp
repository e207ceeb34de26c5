// SPDX-License-Identifier: MIT
#include "ui/spiral_icon.h"

#include <array>

namespace orvalis {

namespace {

// Row by row from the top: C cyan, B blue.
// clang-format off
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
// clang-format on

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

QByteArray SpiralIconSvg() {
  // One unit a cell; runs of cyan cells in a row as one rectangle each, on a
  // blue square.
  QByteArray svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 8 8\""
      " shape-rendering=\"crispEdges\">\n"
      "  <rect width=\"8\" height=\"8\" fill=\"#0000ff\"/>\n";
  for (int row = 0; row < static_cast<int>(kCells.size()); ++row) {
    const QByteArray cells(kCells[row]);
    for (int column = 0; column < cells.size();) {
      if (cells[column] != 'C') {
        ++column;
        continue;
      }
      int end = column;
      while (end < cells.size() && cells[end] == 'C') ++end;
      svg += "  <rect x=\"" + QByteArray::number(column) + "\" y=\"" + QByteArray::number(row) +
             "\" width=\"" + QByteArray::number(end - column) +
             "\" height=\"1\" fill=\"#00ffff\"/>\n";
      column = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace orvalis

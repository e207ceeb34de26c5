// SPDX-License-Identifier: MIT
#include "design/spiral_icon.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "design/window_design.h"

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

constexpr std::uint32_t kCyan = Rgb(0, 255, 255);
constexpr std::uint32_t kBlue = Rgb(0, 0, 255);
// The face colour carries no alpha, while a Picture's pixels are 0xFFRRGGBB, so the opaque byte is
// added here.
constexpr std::uint32_t kFace = 0xFF000000u | design::kFaceColour;

}  // namespace

Picture SpiralIcon(int pixelsPerCell) {
  const int cells = static_cast<int>(kCells.size());
  Picture icon(cells * pixelsPerCell, cells * pixelsPerCell, kBlue);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Integer division maps a pixel to its cell: at 4 pixels a cell, x = 13 falls in column 3.
      // With 0 pixels a cell the picture is empty and the loops never reach the division.
      icon.setPixel(x, y, kCells[y / pixelsPerCell][x / pixelsPerCell] == 'C' ? kCyan : kBlue);
    }
  }
  return icon;
}

Picture MaskableSpiralIcon(int size) {
  // Eight cells of size / 16 pixels span half the size: 512 gives cells of 32, a spiral of 256 and
  // an offset of 128 on each side.
  const Picture spiral = SpiralIcon(size / 16);
  const int offset = (size - spiral.width) / 2;
  Picture icon(size, size, kFace);
  for (int y = 0; y < spiral.height; ++y) {
    for (int x = 0; x < spiral.width; ++x)
      icon.setPixel(offset + x, offset + y, spiral.pixel(x, y));
  }
  return icon;
}

std::string SpiralIconSvg() {
  // One unit a cell; runs of cyan cells in a row as one rectangle each, on a
  // blue square.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 8 8\""
      " shape-rendering=\"crispEdges\">\n"
      "  <rect width=\"8\" height=\"8\" fill=\"#0000ff\"/>\n";
  for (int row = 0; row < static_cast<int>(kCells.size()); ++row) {
    const std::string_view cells(kCells[row]);
    const int width = static_cast<int>(cells.size());
    // The loop has no step of its own: each pass must advance column, by one past a blue cell or
    // to the end of a cyan run.
    for (int column = 0; column < width;) {
      if (cells[column] != 'C') {
        ++column;
        continue;
      }
      // The run covers column up to but not including end, so "CBCCCBCB" gives rectangles at x =
      // 0, 2 and 6, of widths 1, 3 and 1.
      int end = column;
      while (end < width && cells[end] == 'C') ++end;
      svg += "  <rect x=\"" + std::to_string(column) + "\" y=\"" + std::to_string(row) +
             "\" width=\"" + std::to_string(end - column) + "\" height=\"1\" fill=\"#00ffff\"/>\n";
      column = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace orvalis

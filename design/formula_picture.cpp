// SPDX-License-Identifier: MIT
#include "design/formula_picture.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orvalis {

namespace {

constexpr int kWidth = 104;
constexpr int kHeight = 50;
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);

// A glyph as rows of pixels ("#" black) with its top-left corner in the
// picture. Each fills the box it is given, no more.
struct Glyph {
  int left;
  int top;
  std::vector<const char*> rows;
};

// The glyphs are drawn row by row.
// clang-format off
// Italic capital V, x 7-16, y 18-28, standing on y 28.
const Glyph kV{7, 18, {
    "###....###",
    ".#......#.",
    ".#......#.",
    ".#.....#..",
    ".#....#...",
    "..#...#...",
    "..#..#....",
    "..#.#.....",
    "..#.#.....",
    "..##......",
    "..#.......",
}};

// Italic capital Q with its tail, x 61-70, y 8-21, centred over the bar.
const Glyph kQ{61, 8, {
    "....####..",
    "...#....#.",
    "..#.....#.",
    ".#......##",
    ".#......#.",
    "#.......#.",
    "#......#..",
    "#......#..",
    "#.....#...",
    ".#...#....",
    "..###.....",
    "...#......",
    "..#.###.#.",
    ".#.....#..",
}};

// Italic small rho, x 36-45, y 33-43; the stem descends below y 40.
const Glyph kRho{36, 33, {
    ".....####.",
    "....#....#",
    "...#.....#",
    "...#.....#",
    "..#.....#.",
    "..#.....#.",
    "..##...#..",
    ".#..###...",
    ".#........",
    "#.........",
    "###.......",
}};

// Six-armed asterisk, 7 × 6, raised above the base line.
const std::vector<const char*> kAsteriskRows = {
    "...#...",
    "#..#..#",
    ".#.#.#.",
    "..###..",
    ".#.#.#.",
    "#.....#",
};
const Glyph kFirstAsterisk{49, 30, kAsteriskRows};
const Glyph kSecondAsterisk{68, 30, kAsteriskRows};

// Italic small c, x 58-63, y 34-40.
const Glyph kC{58, 34, {
    "...###",
    "..#..#",
    ".#....",
    "#.....",
    "#.....",
    "#...#.",
    ".###..",
}};

// Italic small d, x 77-84, y 30-40.
const Glyph kD{77, 30, {
    "......##",
    "......#.",
    "......#.",
    ".....#..",
    "..####..",
    ".#...#..",
    "#....#..",
    "#...#...",
    "#...#...",
    "#..##.#.",
    ".##..#..",
}};

// Italic capital T, x 86-95, y 30-40.
const Glyph kT{86, 30, {
    ".#########",
    "#....#...#",
    ".....#....",
    ".....#....",
    "....#.....",
    "....#.....",
    "....#.....",
    "...#......",
    "...#......",
    "...#......",
    ".#####....",
}};
// clang-format on

void Draw(Picture& picture, const Glyph& glyph) {
  int y = glyph.top;
  for (const char* row : glyph.rows) {
    for (int x = 0; row[x] != '\0'; ++x) {
      if (row[x] == '#') picture.setPixel(glyph.left + x, y, kBlack);
    }
    ++y;
  }
}

void HorizontalLine(Picture& picture, int left, int right, int y) {
  for (int x = left; x <= right; ++x) picture.setPixel(x, y, kBlack);
}

void VerticalLine(Picture& picture, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) picture.setPixel(x, y, kBlack);
}

}  // namespace

Picture FormulaPicture() {
  Picture picture(kWidth, kHeight, kWhite);

  // The frame: x 2-101, y 2-47, two pixels thick, white inside from x 4-99,
  // y 4-45; the two-pixel margin around it stays white.
  for (int edge : {0, 1}) {
    HorizontalLine(picture, 2, 101, 2 + edge);
    HorizontalLine(picture, 2, 101, 47 - edge);
    VerticalLine(picture, 2 + edge, 2, 47);
    VerticalLine(picture, 101 - edge, 2, 47);
  }

  Draw(picture, kV);
  // The equals sign: two strokes of 7 pixels at y 22 and y 24.
  HorizontalLine(picture, 22, 28, 22);
  HorizontalLine(picture, 22, 28, 24);
  // The fraction bar, 63 pixels long.
  HorizontalLine(picture, 34, 96, 25);
  Draw(picture, kQ);
  for (const Glyph* glyph : {&kRho, &kFirstAsterisk, &kC, &kSecondAsterisk, &kD, &kT}) {
    Draw(picture, *glyph);
  }
  return picture;
}

}  // namespace orvalis

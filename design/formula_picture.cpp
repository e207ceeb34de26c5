// SPDX-License-Identifier: MIT
#include "design/formula_picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

namespace {

constexpr int kWidth = 104;
constexpr int kHeight = 50;
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);

// A glyph as rows of pixels ("#" black) with its top-left corner in the
// picture. Each fills the box it is given, no more. For the scalable
// picture: the character it draws (UTF-8) and the y of its base line, the
// bottom of its box unless its tail or stem descends.
struct Glyph {
  int left;
  int top;
  std::vector<const char*> rows;
  const char* character;
  int baseline;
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
}, "V", 29};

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
}, "Q", 19};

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
}, "ρ", 41};

// Six-armed asterisk, 7 × 6, raised above the base line.
const std::vector<const char*> kAsteriskRows = {
    "...#...",
    "#..#..#",
    ".#.#.#.",
    "..###..",
    ".#.#.#.",
    "#.....#",
};
const Glyph kFirstAsterisk{49, 30, kAsteriskRows, "*", 41};
const Glyph kSecondAsterisk{68, 30, kAsteriskRows, "*", 41};

// Italic small c, x 58-63, y 34-40.
const Glyph kC{58, 34, {
    "...###",
    "..#..#",
    ".#....",
    "#.....",
    "#.....",
    "#...#.",
    ".###..",
}, "c", 41};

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
}, "d", 41};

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
}, "T", 41};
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

// The frame: x 2-101, y 2-47, two pixels thick, white inside from x 4-99,
// y 4-45; the two-pixel margin around it stays white.
constexpr int kFrameLeft = 2;
constexpr int kFrameTop = 2;
constexpr int kFrameRight = 101;
constexpr int kFrameBottom = 47;
constexpr int kFrameThickness = 2;

// One-pixel strokes: the equals sign's two of 7 pixels at y 22 and y 24,
// and the fraction bar of 63 pixels.
struct Stroke {
  int left;
  int right;
  int y;
};
constexpr std::array<Stroke, 3> kStrokes = {{{22, 28, 22}, {22, 28, 24}, {34, 96, 25}}};

const std::array<const Glyph*, 8> kGlyphs = {
    &kV, &kQ, &kRho, &kFirstAsterisk, &kC, &kSecondAsterisk, &kD, &kT};

}  // namespace

Picture FormulaPicture() {
  Picture picture(kWidth, kHeight, kWhite);
  for (int edge = 0; edge < kFrameThickness; ++edge) {
    HorizontalLine(picture, kFrameLeft, kFrameRight, kFrameTop + edge);
    HorizontalLine(picture, kFrameLeft, kFrameRight, kFrameBottom - edge);
    VerticalLine(picture, kFrameLeft + edge, kFrameTop, kFrameBottom);
    VerticalLine(picture, kFrameRight - edge, kFrameTop, kFrameBottom);
  }
  for (const Stroke& stroke : kStrokes)
    HorizontalLine(picture, stroke.left, stroke.right, stroke.y);
  for (const Glyph* glyph : kGlyphs) Draw(picture, *glyph);
  return picture;
}

std::string FormulaSvg() {
  // Frame and strokes on the picture's pixel edges; each glyph a character
  // of an italic serif face on its base line, stretched to its box's width
  // and sized so that a capital fills its box's height: sharp at any pixel
  // density, where the picture scaled up shows its pixels.
  const auto number = [](int value) { return std::to_string(value); };
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      number(kWidth) + "\" height=\"" + number(kHeight) + "\" viewBox=\"0 0 " + number(kWidth) +
      " " + number(kHeight) +
      "\">\n"
      "  <rect width=\"" +
      number(kWidth) + "\" height=\"" + number(kHeight) + "\" fill=\"#ffffff\"/>\n";
  // The frame's stroke runs along the middle of its two pixels.
  const int half = kFrameThickness / 2;
  svg += "  <rect x=\"" + number(kFrameLeft + half) + "\" y=\"" + number(kFrameTop + half) +
         "\" width=\"" + number(kFrameRight + 1 - kFrameLeft - kFrameThickness) + "\" height=\"" +
         number(kFrameBottom + 1 - kFrameTop - kFrameThickness) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"" + number(kFrameThickness) + "\"/>\n";
  for (const Stroke& stroke : kStrokes) {
    svg += "  <rect x=\"" + number(stroke.left) + "\" y=\"" + number(stroke.y) + "\" width=\"" +
           number(stroke.right + 1 - stroke.left) + "\" height=\"1\" fill=\"#000000\"/>\n";
  }
  svg +=
      "  <g font-family=\"'Times New Roman', 'DejaVu Serif', 'Liberation Serif', serif\""
      " font-style=\"italic\" font-size=\"16\" fill=\"#000000\">\n";
  for (const Glyph* glyph : kGlyphs) {
    const int width = static_cast<int>(std::string_view(glyph->rows.front()).size());
    svg += "    <text x=\"" + number(glyph->left) + "\" y=\"" + number(glyph->baseline) +
           "\" textLength=\"" + number(width) + "\" lengthAdjust=\"spacingAndGlyphs\">" +
           glyph->character + "</text>\n";
  }
  svg += "  </g>\n</svg>\n";
  return svg;
}

}  // namespace orvalis

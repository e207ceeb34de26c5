// SPDX-License-Identifier: MIT
#include "design/layout_scaling.h"

namespace orvalis::design {

namespace {

// x · numerator / denominator rounded half away from zero, for x >= 0.
int MulDivRounded(int x, int numerator, int denominator) {
  return (2 * x * numerator + denominator) / (2 * denominator);
}

// 72 points are 96 pixels at the design resolution: 18 px is 13.5 pt and
// 15 px is 11.25 pt. Sizes are kept in quarter points, which hold both
// exactly, so the rounding to whole points is integer arithmetic.
constexpr int kQuarterPointsPerPixel = 3;  // 4 · 72 / 96

}  // namespace

int WindowFontPixels(int dotsPerInch) { return MulDivRounded(kWindowFontPixels, dotsPerInch, 96); }

Box ScaledBox(const Box& designBox, int textHeight) {
  const auto scale = [textHeight](int edge) {
    return MulDivRounded(edge, textHeight, kDesignTextHeight);
  };
  const int left = scale(designBox.left);
  const int top = scale(designBox.top);
  const int right = scale(designBox.left + designBox.width);
  const int bottom = scale(designBox.top + designBox.height);
  return {left, top, right - left, bottom - top};
}

int ScaledLabelFontPixels(int designPixels, int textHeight) {
  if (textHeight == kDesignTextHeight) return designPixels;
  const int quarterPoints = designPixels * kQuarterPointsPerPixel;
  // Whole points: the quarter points times textHeight / 13, over 4, rounded.
  const int points = MulDivRounded(quarterPoints, textHeight, 4 * kDesignTextHeight);
  // Back to pixels of the layout, rounded.
  return MulDivRounded(points, 96, 72);
}

int ButtonWidth(int scaledWidth, int captionWidth) {
  return captionWidth + 2 * kButtonBorder > scaledWidth ? captionWidth + 2 * kButtonBorder
                                                        : scaledWidth;
}

}  // namespace orvalis::design

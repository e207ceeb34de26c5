// SPDX-License-Identifier: MIT
#include "ui/layout_scaling.h"

#include <cmath>

namespace orvalis {

namespace {

// x · numerator / denominator rounded half away from zero, for x >= 0.
int MulDivRounded(int x, int numerator, int denominator) {
  return (2 * x * numerator + denominator) / (2 * denominator);
}

}  // namespace

int WindowFontPixels(double dotsPerInch) {
  return static_cast<int>(std::lround(kWindowFontPixels * dotsPerInch / 96.0));
}

QRect ScaledBox(const QRect& designBox, int textHeight) {
  const int left = MulDivRounded(designBox.left(), textHeight, kDesignTextHeight);
  const int top = MulDivRounded(designBox.top(), textHeight, kDesignTextHeight);
  // The right and bottom edges as the outside of the box: left + width.
  const int right =
      MulDivRounded(designBox.left() + designBox.width(), textHeight, kDesignTextHeight);
  const int bottom =
      MulDivRounded(designBox.top() + designBox.height(), textHeight, kDesignTextHeight);
  return QRect(left, top, right - left, bottom - top);
}

int ScaledLabelFontPixels(int designPixels, int textHeight) {
  if (textHeight == kDesignTextHeight) return designPixels;
  // 72 points are 96 pixels: 18 px is 13.5 pt, 15 px is 11.25 pt.
  const double points = designPixels * 72.0 / 96.0 * textHeight / kDesignTextHeight;
  return static_cast<int>(std::lround(std::round(points) * 96.0 / 72.0));
}

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// A picture of the design, as Qt shows it.
#pragma once

#include <QImage>

#include "design/picture.h"

namespace orvalis {

inline QImage ImageOf(const Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) image.setPixel(x, y, picture.pixel(x, y));
  }
  return image;
}

}  // namespace orvalis

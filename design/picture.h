// SPDX-License-Identifier: MIT
// A picture as every front end and build tool takes it: opaque pixels, row
// by row from the top, each 0xFFRRGGBB.
#pragma once

#include <cstdint>
#include <vector>

namespace orvalis {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Picture() = default;
  Picture(int w, int h, std::uint32_t fill)
      : width(w),
        height(h),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  std::uint32_t pixel(int x, int y) const { return pixels[Index(x, y)]; }
  void setPixel(int x, int y, std::uint32_t argb) { pixels[Index(x, y)] = argb; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

constexpr std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

}  // namespace orvalis

// SPDX-License-Identifier: MIT
#include "design/image_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <zlib.h>

namespace orvalis {

namespace {

void PutBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png += type;
  png += data;
  const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + typeAt);
  PutBigEndian32(png, static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), typeAndData,
                                                       static_cast<uInt>(png.size() - typeAt))));
}

}  // namespace

std::string PngFile(const Picture& picture) {
  // Each row: filter type 0 (none), then red, green and blue of each pixel.
  std::string raw;
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixel(x, y);
      raw += static_cast<char>((pixel >> 16) & 0xFF);
      raw += static_cast<char>((pixel >> 8) & 0xFF);
      raw += static_cast<char>(pixel & 0xFF);
    }
  }
  // The image data: a zlib stream of the rows, as compressed as zlib makes it.
  uLongf zlibSize = compressBound(static_cast<uLong>(raw.size()));
  std::string zlib(zlibSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(zlib.data()), &zlibSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  zlib.resize(zlibSize);

  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian32(header, static_cast<std::uint32_t>(picture.height));
  header += "\x08\x02";            // 8 bits a sample, RGB
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  std::string png = "\x89PNG\r\n\x1A\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

std::string IcoFile(const std::vector<Picture>& pictures) {
  constexpr int kLargestBitmapIcon = 256;
  // ICONDIR: reserved, type 1 (icon), count; then an ICONDIRENTRY of 16
  // bytes for each image, then the images.
  std::string ico;
  PutLittleEndian(ico, 0, 2);
  PutLittleEndian(ico, 1, 2);
  PutLittleEndian(ico, static_cast<std::uint32_t>(pictures.size()), 2);
  std::vector<std::string> images;
  for (const Picture& picture : pictures) {
    // The largest size as PNG, which Windows reads in icons since Vista: as
    // a bitmap it would take 256 KiB, compressed it takes a few.
    if (picture.width >= kLargestBitmapIcon) {
      images.push_back(PngFile(picture));
      continue;
    }
    // BITMAPINFOHEADER of twice the height (colours, then mask), 32 bits a
    // pixel in BGRA from the bottom row up, then a mask of 1 bit a pixel,
    // all clear (opaque), each row padded to 32 bits.
    std::string image;
    PutLittleEndian(image, 40, 4);
    PutLittleEndian(image, static_cast<std::uint32_t>(picture.width), 4);
    PutLittleEndian(image, static_cast<std::uint32_t>(picture.height * 2), 4);
    PutLittleEndian(image, 1, 2);   // planes
    PutLittleEndian(image, 32, 2);  // bits a pixel
    PutLittleEndian(image, 0, 4);   // no compression
    const std::uint32_t maskRowBytes = static_cast<std::uint32_t>((picture.width + 31) / 32 * 4);
    const std::uint32_t size = static_cast<std::uint32_t>(picture.width * picture.height * 4) +
                               maskRowBytes * picture.height;
    PutLittleEndian(image, size, 4);
    image += std::string(16, '\0');  // resolution and palette: none
    for (int y = picture.height - 1; y >= 0; --y) {
      for (int x = 0; x < picture.width; ++x) PutLittleEndian(image, picture.pixel(x, y), 4);
    }
    image += std::string(maskRowBytes * static_cast<std::uint32_t>(picture.height), '\0');
    images.push_back(image);
  }
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    // A side of 256 is written as 0.
    ico += static_cast<char>(pictures[k].width & 0xFF);
    ico += static_cast<char>(pictures[k].height & 0xFF);
    ico += '\0';  // no palette
    ico += '\0';
    PutLittleEndian(ico, 1, 2);   // planes
    PutLittleEndian(ico, 32, 2);  // bits a pixel
    PutLittleEndian(ico, static_cast<std::uint32_t>(images[k].size()), 4);
    PutLittleEndian(ico, offset, 4);
    offset += static_cast<std::uint32_t>(images[k].size());
  }
  for (const std::string& image : images) ico += image;
  return ico;
}

}  // namespace orvalis

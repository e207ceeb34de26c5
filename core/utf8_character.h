// SPDX-License-Identifier: MIT
// One character as its UTF-8 bytes: how the decimal mark is matched in a text
// and written into one.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvalis {

class Utf8Character {
 public:
  // Code points above U+10FFFF have no encoding; they never match and are
  // written as nothing.
  constexpr explicit Utf8Character(char32_t codePoint) {
    if (codePoint < 0x80) {
      Put(codePoint);
    } else if (codePoint < 0x800) {
      Put(0xC0 | (codePoint >> 6));
      Put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      Put(0xE0 | (codePoint >> 12));
      Put(0x80 | ((codePoint >> 6) & 0x3F));
      Put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x110000) {
      Put(0xF0 | (codePoint >> 18));
      Put(0x80 | ((codePoint >> 12) & 0x3F));
      Put(0x80 | ((codePoint >> 6) & 0x3F));
      Put(0x80 | (codePoint & 0x3F));
    }
  }

  constexpr std::string_view bytes() const { return {bytes_, size_}; }

  // Whether the text continues with this character at `position`. Texts are
  // read one whole character at a time, so a byte match there is a match of
  // the whole character.
  // Compared byte by byte: the mark is one to four bytes, and reading
  // every number asks.
  constexpr bool StartsAt(std::string_view text, std::size_t position) const {
    if (size_ == 0 || position > text.size() || text.size() - position < size_) return false;
    for (std::size_t k = 0; k < size_; ++k) {
      if (text[position + k] != bytes_[k]) return false;
    }
    return true;
  }

 private:
  constexpr void Put(char32_t byte) { bytes_[size_++] = static_cast<char>(byte); }

  char bytes_[4] = {};
  std::size_t size_ = 0;
};

}  // namespace orvalis

// SPDX-License-Identifier: MIT
// core/unicode on any bytes, read as UTF-8 and as UTF-16 units, against a
// judge written here from Unicode's table 3-7 and section 3.9, not from the
// code under test: the same code points, one U+FFFD for each maximal
// subpart; well-formed texts survive each round trip unchanged. Each text is
// read as a view into a larger buffer whose next bytes would complete a
// sequence cut short, and as the fuzzer's own bytes, whose end
// AddressSanitizer guards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/unicode.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

// Table 3-7: the well-formed byte sequences, by the range of their first
// byte, with the range their second byte must be in; every later byte is
// 80 to BF.
struct WellFormed {
  unsigned char firstLow, firstHigh, secondLow, secondHigh;
  std::size_t length;
};
constexpr WellFormed kTable37[] = {
    {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// The code points of `bytes` as the judge reads them: a well-formed
// sequence its code point; a maximal subpart (a first byte of the table and
// the bytes after it that could still continue it) or any other byte one
// U+FFFD.
std::u32string JudgedUtf8(std::string_view bytes, bool& wellFormed) {
  std::u32string points;
  wellFormed = true;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    const WellFormed* row = nullptr;
    for (const WellFormed& candidate : kTable37) {
      if (byte(0) >= candidate.firstLow && byte(0) <= candidate.firstHigh) row = &candidate;
    }
    if (row == nullptr) {
      points += U'\uFFFD';
      wellFormed = false;
      ++at;
      continue;
    }
    std::size_t taken = 1;
    for (; taken < row->length && at + taken < bytes.size(); ++taken) {
      const unsigned char next = byte(taken);
      const bool fits = taken == 1 ? next >= row->secondLow && next <= row->secondHigh
                                   : next >= 0x80 && next <= 0xBF;
      if (!fits) break;
    }
    if (taken < row->length) {
      points += U'\uFFFD';
      wellFormed = false;
      at += taken;
      continue;
    }
    static constexpr unsigned char kFirstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = byte(0) & kFirstBits[row->length];
    for (std::size_t k = 1; k < row->length; ++k) point = point << 6 | (byte(k) & 0x3F);
    points += point;
    at += row->length;
  }
  return points;
}

// The code points of UTF-16 `units`: a pair its code point, a half alone
// U+FFFD.
std::u32string JudgedUtf16(std::u16string_view units, bool& wellFormed) {
  std::u32string points;
  wellFormed = true;
  for (std::size_t k = 0; k < units.size(); ++k) {
    const char32_t unit = units[k];
    if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
        units[k + 1] <= 0xDFFF) {
      points += 0x10000 + ((unit - 0xD800) << 10) + (units[k + 1] - 0xDC00);
      ++k;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      points += U'\uFFFD';
      wellFormed = false;
    } else {
      points += unit;
    }
  }
  return points;
}

using orvalis::fuzz::Require;

void CheckUtf8(std::string_view bytes) {
  bool wellFormed = false;
  const std::u32string judged = JudgedUtf8(bytes, wellFormed);
  Require(orvalis::CodePointsFromUtf8(bytes) == judged, "UTF-8 read otherwise than table 3-7 reads it");
  Require(orvalis::IsUtf8(bytes) == wellFormed, "IsUtf8 judges otherwise than table 3-7");
  const std::u16string units = orvalis::Utf16FromUtf8(bytes);
  bool unitsWellFormed = false;
  Require(JudgedUtf16(units, unitsWellFormed) == judged, "UTF-16 of UTF-8 holds other code points");
  Require(unitsWellFormed, "UTF-16 of UTF-8 holds half a pair");
  if (wellFormed) {
    Require(orvalis::Utf8FromUtf16(units) == bytes, "well-formed UTF-8 does not come back whole");
  }
}

void CheckUtf16(std::u16string_view units) {
  bool wellFormed = false;
  const std::u32string judged = JudgedUtf16(units, wellFormed);
  Require(orvalis::CodePointsFromUtf16(units) == judged, "UTF-16 read otherwise than pairs read");
  const std::string bytes = orvalis::Utf8FromUtf16(units);
  bool bytesWellFormed = false;
  Require(JudgedUtf8(bytes, bytesWellFormed) == judged, "UTF-8 of UTF-16 holds other code points");
  Require(bytesWellFormed && orvalis::IsUtf8(bytes), "UTF-8 of UTF-16 is ill formed");
  if (wellFormed) {
    Require(orvalis::Utf16FromUtf8(bytes) == units, "well-formed UTF-16 does not come back whole");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckUtf8(bytes);
  // The same bytes followed in memory by what would complete any sequence
  // they end in.
  std::string longer(bytes);
  longer += "\x80\x80\x80\xDC\x00";
  CheckUtf8(std::string_view(longer).substr(0, size));
  // The bytes as UTF-16 units, little-endian, followed in memory by a low
  // half that would complete a pair they end in.
  std::u16string units;
  for (std::size_t k = 0; k + 1 < size; k += 2) {
    units += static_cast<char16_t>(data[k] | data[k + 1] << 8);
  }
  const std::size_t count = units.size();
  units += u'\xDC00';
  CheckUtf16(std::u16string_view(units).substr(0, count));
  return 0;
}

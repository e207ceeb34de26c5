// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16, read and written, for the whole program: the core's
// texts are UTF-8; Windows, Qt, LibreOffice and the page hold UTF-16. What
// is not well formed is read as U+FFFD, one for each maximal subpart of an
// ill-formed UTF-8 sequence and for each unpaired surrogate (Unicode 15,
// section 3.9, "U+FFFD Substitution of Maximal Subparts", as browsers'
// TextDecoder does), so a text converted here and one converted by the page
// come out alike.
#pragma once

#include <cstddef>
#include <cwchar>
#include <string>
#include <string_view>

namespace orvalis {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The halves of a character made of two UTF-16 units (a surrogate pair),
// for those that cut a text into parts: a cut between the halves leaves two
// halves that are no character. Unit is char16_t, or Windows' wchar_t.
template <class Unit>
constexpr bool IsHighSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xD800;
}

template <class Unit>
constexpr bool IsLowSurrogate(Unit unit) {
  return (static_cast<unsigned>(unit) & 0xFC00) == 0xDC00;
}

// One character read from a text: its code point and how many units it
// took. An ill-formed one reads as U+FFFD and takes at least one unit.
struct DecodedCharacter {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

// The character that starts `text` at `at` (< text.size()). Well formed is
// what Unicode's table 3-7 allows: the shortest form, no surrogate, nothing
// beyond U+10FFFF. Otherwise the length is that of the maximal subpart: the
// lead byte and the continuation bytes that could still have begun a
// well-formed sequence.
constexpr DecodedCharacter DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t codePoint;
  // The second byte's range; E0, ED, F0 and F4 narrow it (table 3-7).
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size() || byte(k) < low || byte(k) > high) {
      return {kReplacementCharacter, k, false};
    }
    codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    low = 0x80, high = 0xBF;
  }
  return {codePoint, length, true};
}

// The character that starts `text` at `at` (< text.size()); half a pair
// alone is ill formed.
template <class Unit>
constexpr DecodedCharacter DecodeUtf16(std::basic_string_view<Unit> text, std::size_t at) {
  const char32_t unit = static_cast<char16_t>(text[at]);
  if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    const char32_t low = static_cast<char16_t>(text[at + 1]);
    return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 2, true};
  }
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return {kReplacementCharacter, 1, false};
  return {unit, 1, true};
}

// One character as its UTF-8 bytes: how the decimal mark is matched in a
// text and written into one, and how every text is written as UTF-8.
class Utf8Character {
 public:
  // A code point that is no Unicode scalar value (a surrogate, or beyond
  // U+10FFFF) has no UTF-8, as ICU's U8_APPEND refuses it: it is written as
  // nothing and never matches. No caller can choose such a mark
  // (IsChoosableDecimalMark), and the texts converted here hold U+FFFD in a
  // surrogate's place.
  constexpr explicit Utf8Character(char32_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      return;
    } else if (codePoint < 0x80) {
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

// Whether every byte of `text` belongs to a well-formed character.
bool IsUtf8(std::string_view text);

// Conversions; what is ill formed becomes U+FFFD, as said at the top.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);
std::u32string CodePointsFromUtf8(std::string_view utf8);
std::u32string CodePointsFromUtf16(std::u16string_view utf16);

#if WCHAR_MAX == 0xFFFF
// Where wchar_t is a UTF-16 unit (Windows), its texts too.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
std::u32string CodePointsFromWide(std::wstring_view wide);
#endif

}  // namespace orvalis

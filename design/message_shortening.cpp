// SPDX-License-Identifier: MIT
#include "design/message_shortening.h"

#include <algorithm>

#include "design/utf16.h"
#include "design/window_design.h"

namespace orvalis::design {

namespace {

// kOmission, stated once in UTF-8 for every front end, in UTF-16.
std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  for (std::size_t k = 0; k < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[k]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t codePoint = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t j = 1; j < length && k + j < utf8.size(); ++j) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[k + j]) & 0x3F);
    }
    if (codePoint < 0x10000) {
      text += static_cast<char16_t>(codePoint);
    } else {
      codePoint -= 0x10000;
      text += static_cast<char16_t>(0xD800 | (codePoint >> 10));
      text += static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
    }
    k += length;
  }
  return text;
}

}  // namespace

bool IsShortened(std::u16string_view message) {
  return message.size() > static_cast<std::size_t>(kLongestShownMessage);
}

std::u16string ShownMessage(std::u16string_view message) {
  if (!IsShortened(message)) return std::u16string(message);
  std::size_t headEnd = kShownHead;
  std::size_t tailStart = message.size() - kShownTail;
  if (IsHighSurrogate(message[headEnd - 1])) --headEnd;
  if (IsLowSurrogate(message[tailStart])) ++tailStart;
  std::u16string shown(message.substr(0, headEnd));
  shown += Utf16(kOmission);
  shown += message.substr(tailStart);
  return shown;
}

std::size_t DetailsRowEnd(std::u16string_view text, std::size_t start) {
  std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(kDetailsRowLength));
  if (end < text.size() && IsHighSurrogate(text[end - 1])) --end;
  return end;
}

std::vector<std::size_t> DetailsRowStarts(std::u16string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size() / kDetailsRowLength + 2);
  for (std::size_t start = 0; start < text.size(); start = DetailsRowEnd(text, start)) {
    starts.push_back(start);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace orvalis::design

// SPDX-License-Identifier: MIT
#include "design/message_shortening.h"

#include <algorithm>

#include "core/unicode.h"
#include "design/window_design.h"

namespace orvalis::design {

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
  shown += Utf16FromUtf8(kOmission);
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

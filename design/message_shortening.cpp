// SPDX-License-Identifier: MIT
#include "design/message_shortening.h"

#include <algorithm>

#include "core/unicode.h"
#include "design/window_design.h"

namespace orvalis::design {

// Cuts a long UTF-16 message in two ways: ShownMessage joins its head and tail, while
// DetailsRowStarts walks the whole of it, taking each row's end as the next row's start.
bool IsShortened(std::u16string_view message) {
  return message.size() > static_cast<std::size_t>(kLongestShownMessage);
}

std::u16string ShownMessage(std::u16string_view message) {
  if (!IsShortened(message)) return std::u16string(message);
  std::size_t headEnd = kShownHead;
  std::size_t tailStart = message.size() - kShownTail;
  // Past the early return the message has at least 161 units, so both indexes are in range and
  // head and tail cannot overlap: at 161 the tail starts at 111.
  if (IsHighSurrogate(message[headEnd - 1])) --headEnd;
  if (IsLowSurrogate(message[tailStart])) ++tailStart;
  std::u16string shown(message.substr(0, headEnd));
  shown += Utf16FromUtf8(kOmission);
  shown += message.substr(tailStart);
  return shown;
}

std::string ShownMessageOfUtf8(std::string_view message) {
  // A UTF-16 unit comes of at most 3 bytes (an ill-formed sequence gives one
  // U+FFFD for up to 3), so each end of this many bytes holds more units than
  // the box shows of either end, and both together more than a message it
  // shows whole.
  constexpr std::size_t kEnd = 3 * static_cast<std::size_t>(kLongestShownMessage);
  static_assert(kEnd / 3 >= static_cast<std::size_t>(kShownHead) &&
                kEnd / 3 >= static_cast<std::size_t>(kShownTail) &&
                2 * (kEnd / 3) > static_cast<std::size_t>(kLongestShownMessage));
  auto whole = [message] { return Utf8FromUtf16(ShownMessage(Utf16FromUtf8(message))); };
  if (message.size() <= 2 * kEnd) return whole();
  // Each end cut before a byte that begins a character, or that no
  // character continues with: there decoding begins afresh, whatever
  // stands before it.
  auto begins = [message](std::size_t k) {
    return (static_cast<unsigned char>(message[k]) & 0xC0) != 0x80;
  };
  std::size_t head = kEnd;
  while (head < message.size() && !begins(head)) ++head;
  std::size_t tail = message.size() - kEnd;
  while (tail > head && !begins(tail)) --tail;
  if (tail <= head) return whole();
  std::u16string ends = Utf16FromUtf8(message.substr(0, head));
  ends += Utf16FromUtf8(message.substr(tail));
  return Utf8FromUtf16(ShownMessage(ends));
}

std::size_t DetailsRowEnd(std::u16string_view text, std::size_t start) {
  std::size_t end = std::min(text.size(), start + static_cast<std::size_t>(kDetailsRowLength));
  if (end < text.size() && IsHighSurrogate(text[end - 1])) --end;
  return end;
}

std::vector<std::size_t> DetailsRowStarts(std::u16string_view text) {
  std::vector<std::size_t> starts;
  // Room for a partial last row and the closing end: 1,200 units give 0, 500, 1000, 1200.
  starts.reserve(text.size() / kDetailsRowLength + 2);
  for (std::size_t start = 0; start < text.size(); start = DetailsRowEnd(text, start)) {
    starts.push_back(start);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace orvalis::design

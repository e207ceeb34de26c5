// SPDX-License-Identifier: MIT
// Which part of a long text a one-line box holds. A toolkit's one-line box
// lays out its whole text on every key, which takes seconds at a megabyte,
// so a box given a long text holds a window of it around the caret and the
// rest waits beside it, before and after:
//
//   text = before + the box's text + after
//
// The window moves when the caret comes near an edge with more text beyond
// it, and the text shows whole again once it is short enough. Lengths count
// UTF-16 units; a window never splits a character made of two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/unicode.h"

namespace orvalis::design {

struct TextWindowLimits {
  // Texts up to this long are shown whole.
  std::size_t longestShownWhole;
  // A longer text shows this many units around the caret...
  std::size_t window;
  // ...moved when the caret comes this near an edge with more text beyond.
  std::size_t edge;
};

// The Win32 edit control: a key costs more the longer its text, and with the
// caret at the window's end (End, Ctrl+A, a paste of a long text) the control
// lays out the whole window; 1,024 units is where that cost stops falling
// (bench/README.md, the window under Wine).
inline constexpr TextWindowLimits kWin32TextWindow{4096, 1024, 128};
// The page's text box: the browser lays out 50,000 units in about a frame
// (bench/README.md, the page).
inline constexpr TextWindowLimits kPageTextWindow{50'000, 20'000, 2'000};
// The Qt window's box holds no window: it keeps its whole text, and from
// this many units on paints it itself, laying out only what is in view
// (ui/long_text_edit.h). QLineEdit lays out and shapes its whole text for
// every paint, key and caret blink, which for a pasted 10 MB is seconds of
// work.
inline constexpr std::size_t kQtLongText = 65'536;

struct TextWindow {
  std::size_t start;
  std::size_t end;
};

// The part of `text` a box holds with its caret at `focus`: the whole text
// when it is short enough; otherwise `window` units with the caret in their
// middle (or as near as the text's ends allow), widened by one unit at an
// edge that would split a pair. Widened, not moved: moved back from the
// text's end, the window would leave a caret there outside.
template <class Unit>
TextWindow WindowAround(std::basic_string_view<Unit> text, std::size_t focus,
                        const TextWindowLimits& limits) {
  if (text.size() <= limits.longestShownWhole) return {0, text.size()};
  const std::size_t half = limits.window / 2;
  std::size_t start = std::min(focus > half ? focus - half : 0, text.size() - limits.window);
  std::size_t end = start + limits.window;
  if (start > 0 && IsLowSurrogate(text[start])) --start;
  if (end < text.size() && IsLowSurrogate(text[end])) ++end;
  return {start, end};
}

// Whether a box must be shown anew, by WindowAround, after a key, a click
// or an edit the box made itself: it holds `shown` units with `before` and
// `after` beside them, its selection from `selectionStart` to
// `selectionEnd` in its own text. So it must when the selection has come
// within `edge` of an edge with more text beyond, when it holds more than a
// text shown whole, or when the whole text has become short enough to show
// whole.
bool MustMoveWindow(std::size_t before, std::size_t shown, std::size_t after,
                    std::size_t selectionStart, std::size_t selectionEnd,
                    const TextWindowLimits& limits);

}  // namespace orvalis::design

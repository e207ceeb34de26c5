// SPDX-License-Identifier: MIT
// Which part of a long text a one-line box holds, the window's rule
// (design/text_window.h) for the page: the same cases run against both
// (tests/data/text_window.tsv). The limits, { longestShownWhole, window,
// edge }, come with the page from the window's description.
import { isLowSurrogate } from './utf16.js';

// The part of `text` a box holds with its caret at `focus`, { start, end }:
// the whole text when it is short enough; otherwise `window` units with the
// caret in their middle (or as near as the text's ends allow), widened by
// one unit at an edge that would split a pair.
export function windowAround(text, focus, { longestShownWhole, window }) {
  if (text.length <= longestShownWhole) return { start: 0, end: text.length };
  let start = Math.min(Math.max(0, focus - Math.floor(window / 2)), text.length - window);
  let end = start + window;
  if (start > 0 && isLowSurrogate(text, start)) --start;
  if (end < text.length && isLowSurrogate(text, end)) ++end;
  return { start, end };
}

// Whether a box holding `shown` units, with `before` and `after` beside
// them and its selection from `selectionStart` to `selectionEnd` in its own
// text, must be shown anew: the selection near an edge with more text
// beyond, more held than a text shown whole, or the whole text short enough
// to show whole.
export function mustMoveWindow(before, shown, after, selectionStart, selectionEnd, { longestShownWhole, edge }) {
  const nearStart = before > 0 && selectionStart < edge;
  const nearEnd = after > 0 && selectionEnd + edge > shown;
  const windowed = before > 0 || after > 0;
  const shortEnough = before + shown + after <= longestShownWhole;
  return nearStart || nearEnd || shown > longestShownWhole || (windowed && shortEnough);
}

// SPDX-License-Identifier: MIT
// What the page says to screen readers without moving the focus: a
// computed result, the failed line brought into view.

export function announce(text) {
  document.getElementById('announcement').textContent = text;
}

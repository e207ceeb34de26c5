// SPDX-License-Identifier: MIT
// What the page says to screen readers without moving the focus: a
// computed result, the failed line brought into view.

const announcement = document.getElementById('announcement');

export function announce(text) {
  announcement.textContent = text;
}

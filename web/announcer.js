// SPDX-License-Identifier: MIT
// What the page says to screen readers without moving the focus: a
// computed result, the failed line brought into view.
import { $ } from './dom.js';

export function announce(text) {
  $('announcement').textContent = text;
}

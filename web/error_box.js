// SPDX-License-Identifier: MIT
// The error box: the message as text (its beginning and end when long, the
// whole behind "Podrobnosti"), one OK button; Enter or Escape closes it, and
// the focus goes back to the control that was pressed. How a message is
// shortened comes with the page, from the window's description.
import { VirtualRows } from './virtual_rows.js';

const $ = (id) => document.getElementById(id);
const box = $('error-box');
const details = $('error-details');
const wholeRows = $('error-whole-rows');

// Messages up to this many UTF-16 units show whole.
export const longestShown = Number(box.dataset.longest);
const head = Number(box.dataset.head);
const tail = Number(box.dataset.tail);
const { omission } = box.dataset;
const rowLength = Number(box.dataset.rowLength);

const isHighSurrogate = (text, at) => (text.charCodeAt(at) & 0xfc00) === 0xd800;
const isLowSurrogate = (text, at) => (text.charCodeAt(at) & 0xfc00) === 0xdc00;

// The beginning and the end of a long text, never half a character.
export function shortened(text) {
  if (text.length <= longestShown) return text;
  let headEnd = head;
  let tailStart = text.length - tail;
  if (isHighSurrogate(text, headEnd - 1)) --headEnd;
  if (isLowSurrogate(text, tailStart)) ++tailStart;
  return text.slice(0, headEnd) + omission + text.slice(tailStart);
}

// Where each row of the whole message starts, and its end: rows of
// rowLength units, a row that would end on the first half of a character
// made of two ending before it.
function rowStartsOf(text) {
  const starts = [];
  for (let start = 0; start < text.length;) {
    starts.push(start);
    let end = Math.min(text.length, start + rowLength);
    if (end < text.length && isHighSurrogate(text, end - 1)) --end;
    start = end;
  }
  starts.push(text.length);
  return starts;
}

// The message shown, and its rows once the details are opened.
let whole = '';
let rowStarts = [];
const rows = new VirtualRows($('error-whole'), wholeRows, (k) => {
  const row = document.createElement('div');
  row.className = 'detail-row';
  row.textContent = whole.slice(rowStarts[k], rowStarts[k + 1]);
  return row;
});
details.addEventListener('toggle', () => {
  if (!details.open) return;
  rowStarts = rowStartsOf(whole);
  const probe = document.createElement('div');
  probe.className = 'detail-row';
  probe.textContent = 'M';
  wholeRows.replaceChildren(probe);
  rows.show(rowStarts.length - 1, probe.offsetHeight);
});
$('error-ok').addEventListener('click', () => box.close());

export function reportError(message, pressed) {
  whole = message;
  $('error-message').textContent = shortened(message);
  details.open = false;
  details.hidden = message.length <= longestShown;
  box.addEventListener('close', () => {
    whole = '';
    rowStarts = [];
    rows.clear();
    pressed.focus();
  }, { once: true });
  box.showModal();
  $('error-ok').focus();
}

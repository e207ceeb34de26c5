// SPDX-License-Identifier: MIT
// The error box: the message as text (its beginning and end when long, the
// whole behind "Podrobnosti"), one OK button; Enter or Escape closes it, and
// the focus goes back to the control that was pressed. How a message is
// shortened and cut into rows is the core's (errorBox in orvalis_core.js),
// as in the windows.
import { $ } from './dom.js';
import { VirtualRows } from './virtual_rows.js';

// The page's error box: { report(message, shownAs, pressed) }.
export function setUpErrorBox() {
  const box = $('error-box');
  const details = $('error-details');
  const wholeRows = $('error-whole-rows');
  // The message shown and where its rows start, while the box is open.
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
    const probe = document.createElement('div');
    probe.className = 'detail-row';
    probe.textContent = 'M';
    wholeRows.replaceChildren(probe);
    rows.show(rowStarts.length - 1, probe.offsetHeight);
  });
  $('error-ok').addEventListener('click', () => box.close());

  // Shows `message` as the core's errorBox lays it out (`shownAs`), then
  // gives the focus back to `pressed`.
  function report(message, shownAs, pressed) {
    whole = message;
    rowStarts = shownAs.rowStarts;
    $('error-message').textContent = shownAs.shown;
    details.open = false;
    details.hidden = rowStarts.length === 0;
    box.addEventListener('close', () => {
      whole = '';
      rowStarts = [];
      rows.clear();
      pressed.focus();
    }, { once: true });
    box.showModal();
    $('error-ok').focus();
  }

  return { report };
}

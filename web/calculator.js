// SPDX-License-Identifier: MIT
// The window's three boxes and three buttons. Which boxes a button reads,
// in which order, and which box it writes come with the page, from the
// window's description (data-conversion, -first, -second, -target).
import { LongTextBox } from './long_text_box.js';
import { announce } from './announcer.js';
import { $ } from './dom.js';

// On the core's loader (core_loading.js) and the page's error box.
export function setUpCalculator(core, errorBox) {
  const buttons = [...document.querySelectorAll('button[data-conversion]')];
  const boxes = [...document.querySelectorAll('input.box')];
  // Each box's whole text, however long (see long_text_box.js), held by the
  // window's limits for the page (data-longest-shown-whole, -window, -edge).
  const { longestShownWhole, window, edge } = document.querySelector('.rows').dataset;
  const limits = { longestShownWhole: Number(longestShownWhole), window: Number(window), edge: Number(edge) };
  const texts = new Map(boxes.map((box) => [box, new LongTextBox(box, limits)]));

  // Each button computes its box's quantity from the other two, in the
  // order its formula reads them. A failure changes no box. A result
  // replaces the box's whole text, unless it is that text already: then
  // caret and selection stay as they are.
  for (const button of buttons) {
    const { conversion, first, second, target } = button.dataset;
    button.addEventListener('click', async () => {
      const { compute, decimalMark, errorBox: shownAs } = await core.orvalis();
      const { result, message } = compute(conversion, texts.get($(first)).pieces,
        texts.get($(second)).pieces, decimalMark());
      if (message !== '') {
        errorBox.report(message, shownAs(message), button);
      } else {
        texts.get($(target)).value = result;
        // Heard, as the box's name and the result: "V [m3/hod] 4,30004777830865".
        announce(`${$(target).getAttribute('aria-label')} ${result}`);
      }
    });
  }

  for (const box of boxes) {
    // Reached by the keyboard, a box has its whole text selected; a click
    // puts the caret where it points.
    let byPointer = false;
    box.addEventListener('pointerdown', () => { byPointer = true; });
    box.addEventListener('focus', () => {
      if (!byPointer) texts.get(box).selectAll();
      byPointer = false;
    });
    // The keypad's decimal key types the decimal mark, whatever character
    // the keyboard layout gives it.
    box.addEventListener('keydown', (event) => {
      const loaded = core.loaded();
      if (event.code === 'NumpadDecimal' && loaded !== null && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        texts.get(box).insert(loaded.decimalMark());
      }
    });
  }

  // Arrow keys on a button move the focus along the tab order.
  const tabOrder = [...boxes, ...buttons];
  for (const button of buttons) {
    button.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
      if (step === undefined) return;
      event.preventDefault();
      const next = tabOrder[(tabOrder.indexOf(button) + step + tabOrder.length) % tabOrder.length];
      next.focus();
    });
  }

  // The first box has the focus, its "0" selected so typing replaces it.
  boxes[0].focus();
  texts.get(boxes[0]).selectAll();
}

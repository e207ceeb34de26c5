// SPDX-License-Identifier: MIT
// The batch section's input: typed and small pasted texts stay in the text
// box; a larger paste, a dropped text or a file is held aside (a Blob) and
// only described, since a text box with megabytes in it answers each key in
// seconds.
import { czechNumber } from './czech_numbers.js';
import { $ } from './dom.js';

const kLongestTextInBox = 100_000;

function linesIn(text) {
  let lines = 0;
  for (let lf = text.indexOf('\n'); lf !== -1; lf = text.indexOf('\n', lf + 1)) ++lines;
  return text.length > 0 && !text.endsWith('\n') ? lines + 1 : lines;
}

// The section's input: { input(): the input as it stands, { source: Blob,
// name }; clear() }. `whenHeld` is called when an input is held aside: the
// run is likely to follow.
export function setUpBatchInput(whenHeld) {
  const textBox = $('batch-input');
  const described = $('batch-source');
  // The input held aside, or null: { source: Blob, or a text made into one
  // when it is run (encoding a pasted megabyte at once held up the paste's
  // key), name }.
  let held = null;

  function hold(source, name, description) {
    held = { source, name };
    textBox.value = '';
    textBox.hidden = true;
    described.textContent = description;
    described.hidden = false;
    whenHeld();
  }

  function holdText(text) {
    // The count after its noun ("řádků: 1") reads right for any number.
    hold(text, '', `Vložený text – řádků: ${czechNumber.format(linesIn(text))}, znaků: ${czechNumber.format(text.length)}.`);
  }

  function holdFile(file) {
    hold(file, file.name, `Soubor ${file.name} – bajtů: ${czechNumber.format(file.size)}.`);
  }

  textBox.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain');
    if (text.length + textBox.value.length <= kLongestTextInBox) return;
    event.preventDefault();
    const { value, selectionStart, selectionEnd } = textBox;
    holdText(value.slice(0, selectionStart) + text + value.slice(selectionEnd));
  });

  $('batch-open').addEventListener('click', () => $('batch-file').click());
  $('batch-file').addEventListener('change', ({ target }) => {
    if (target.files.length > 0) holdFile(target.files[0]);
    target.value = '';
  });

  // A file, or a long text, dropped anywhere on the section's input.
  const dropZone = $('batch-drop');
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('dragging');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dragging'));
  dropZone.addEventListener('drop', (event) => {
    dropZone.classList.remove('dragging');
    const { files } = event.dataTransfer;
    if (files.length > 0) {
      event.preventDefault();
      holdFile(files[0]);
      return;
    }
    const text = event.dataTransfer.getData('text/plain');
    if (text.length + textBox.value.length > kLongestTextInBox) {
      event.preventDefault();
      holdText(text);
    }
  });

  function input() {
    if (held !== null && typeof held.source === 'string') held.source = new Blob([held.source]);
    return held ?? { source: new Blob([textBox.value]), name: '' };
  }

  function clear() {
    held = null;
    textBox.value = '';
    textBox.hidden = false;
    described.hidden = true;
    textBox.focus();
  }

  return { input, clear };
}

// Excel's CSV, by the file's name, or by a first line with ";" and no tab.
export async function isCsv({ source, name }) {
  if (/\.csv$/i.test(name)) return true;
  const start = new Uint8Array(await source.slice(0, 4096).arrayBuffer());
  let end = start.indexOf(0x0a);
  if (end === -1) end = start.length;
  const firstLine = start.subarray(0, end);
  return !firstLine.includes(0x09) && firstLine.includes(0x3b);
}

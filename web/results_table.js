// SPDX-License-Identifier: MIT
// A run's results as a table that makes only the rows in view, with the
// way to the next failed line, the download and the copy. The results are
// the output as orvalis-cli writes it, in the blocks the workers computed it
// in (never joined: a copy would double the memory).
import { announce } from './announcer.js';
import { czechNumber } from './czech_numbers.js';
import { longestShown, shortened } from './error_box.js';
import { VirtualRows } from './virtual_rows.js';

const $ = (id) => document.getElementById(id);
const view = $('batch-results');
const body = $('batch-rows');
const nextFailure = $('batch-next-failure');

const kFirstFailuresListed = 5;
const decoder = new TextDecoder('utf-8');

// The results shown, or null: { blocks: [{ output: bytes, ends: the offset
// past each line's LF, failed: its failed lines from 0 }], firstLines: each
// block's first line, lines, bytes, failed: the failed lines' numbers }.
let results = null;
// The failed line last brought into view, or -1.
let failureShown = -1;

// The first index of `sorted` whose number is `value` or more (lowerBound),
// or more than `value` (upperBound).
function bound(sorted, value, past) {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (sorted[middle] < value || (past && sorted[middle] === value)) low = middle + 1;
    else high = middle;
  }
  return low;
}
const lowerBound = (sorted, value) => bound(sorted, value, false);
const upperBound = (sorted, value) => bound(sorted, value, true);

// The blocks, in order, as one run's results.
function joined(blocks) {
  const firstLines = new Float64Array(blocks.length);
  let lines = 0;
  let bytes = 0;
  let failures = 0;
  blocks.forEach((block, k) => {
    firstLines[k] = lines;
    lines += block.ends.length;
    bytes += block.output.length;
    failures += block.failed.length;
  });
  const failed = new Uint32Array(failures);
  failures = 0;
  blocks.forEach((block, k) => {
    const first = firstLines[k];
    for (const line of block.failed) failed[failures++] = line + first;
  });
  return { blocks, firstLines, lines, bytes, failed };
}

// One output line's fields: the line's bytes split at tabs, each decoded
// and, when long, shortened as the error box shortens a message. A field of
// megabytes is decoded only at its two ends.
function lineFields(line) {
  const k = upperBound(results.firstLines, line) - 1;
  const { output, ends } = results.blocks[k];
  const inBlock = line - results.firstLines[k];
  const bytes = output.subarray(inBlock === 0 ? 0 : ends[inBlock - 1], ends[inBlock] - 1);
  const bytesShown = 4 * longestShown;
  const fields = [];
  for (let start = 0; ;) {
    let end = bytes.indexOf(0x09, start);
    if (end === -1) end = bytes.length;
    const field = bytes.subarray(start, end);
    fields.push(shortened(field.length <= 2 * bytesShown
      ? decoder.decode(field)
      : decoder.decode(field.subarray(0, bytesShown)) + decoder.decode(field.subarray(field.length - bytesShown))));
    if (end === bytes.length) return fields;
    start = end + 1;
  }
}

const rows = new VirtualRows(view, body, (line) => {
  const row = document.createElement('div');
  row.className = 'result-row';
  row.role = 'row';
  row.ariaRowIndex = String(line + 2);
  if (results.failed[lowerBound(results.failed, line)] === line) row.classList.add('failed');
  if (line === failureShown) row.classList.add('shown');
  for (const text of [czechNumber.format(line + 1), ...lineFields(line)]) {
    const cell = document.createElement('span');
    cell.role = 'cell';
    cell.textContent = text;
    row.append(cell);
  }
  // Every output line has its five fields; the message is English, and
  // when wider than its column, the pointer shows it whole.
  const message = row.children[5];
  message.lang = 'en';
  if (message.textContent !== '') message.title = message.textContent;
  return row;
});

// Shows a run's output blocks (or none, for null) and says what they hold:
// the line count, the failed lines' count and the first of them.
export function showResults(blocks) {
  results = blocks === null ? null : joined(blocks);
  failureShown = -1;
  rows.clear();
  view.hidden = results === null;
  nextFailure.hidden = results === null || results.failed.length === 0;
  if (results === null) return '';
  const { lines, failed } = results;
  view.ariaRowCount = String(lines + 1);
  rows.show(lines, view.querySelector('.result-row').offsetHeight);
  let summary = `Spočteno řádků: ${czechNumber.format(lines)}, z toho chybných: ${czechNumber.format(failed.length)}.`;
  if (failed.length > 0) {
    const listed = [...failed.subarray(0, kFirstFailuresListed)].map((line) => czechNumber.format(line + 1));
    const more = failed.length > kFirstFailuresListed ? ' a další' : '';
    summary += ` ${failed.length === 1 ? 'Chybný řádek' : 'Chybné řádky'}: ${listed.join(', ')}${more}.`;
  }
  return summary;
}

// say(text) tells the user what the download or the copy did.
export function setUpResultsTable(say) {
  // Brings the next failed line after the one shown last to the table's
  // top, and says its message.
  nextFailure.addEventListener('click', () => {
    const { failed } = results;
    const k = lowerBound(failed, failureShown + 1);
    failureShown = failed[k < failed.length ? k : 0];
    rows.scrollTo(failureShown);
    announce(`Řádek ${czechNumber.format(failureShown + 1)}: ${lineFields(failureShown)[4]}`);
  });

  $('batch-download').addEventListener('click', () => {
    if (results === null || results.bytes === 0) {
      say('Zatím nejsou žádné výsledky ke stažení.');
      return;
    }
    const link = document.createElement('a');
    const outputs = results.blocks.map(({ output }) => output);
    link.href = URL.createObjectURL(new Blob(outputs, { type: 'text/tab-separated-values' }));
    link.download = 'orvalis.tsv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  $('batch-copy').addEventListener('click', async () => {
    if (results === null || results.bytes === 0) {
      say('Zatím nejsou žádné výsledky ke zkopírování.');
      return;
    }
    try {
      await navigator.clipboard.writeText(results.blocks.map(({ output }) => decoder.decode(output)).join(''));
      say('Výsledky jsou ve schránce.');
    } catch {
      say('Výsledky se nepodařilo zkopírovat do schránky.');
    }
  });
}

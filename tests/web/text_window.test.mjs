// SPDX-License-Identifier: MIT
// The page's text window under Node: the table of cases the C++ rule runs
// too (tests/data/text_window.tsv).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { mustMoveWindow, windowAround } from '../../web/text_window.js';

// The rows the page runs: the Win32 window's limits are the C++ tests' own.
const rows = readFileSync(new URL('../data/text_window.tsv', import.meta.url), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t'))
  .filter((fields) => fields[2] !== 'win32');

// The page's limits, as its index.html holds them, filled in from the design.
const page = readFileSync(new URL('../../build/web/index.html', import.meta.url), 'utf8')
  .match(/data-longest-shown-whole="(\d+)" data-window="(\d+)" data-edge="(\d+)"/).slice(1).join(',');

// The limits a row names: the page's, or three numbers.
function limitsOf(text) {
  const [longestShownWhole, window, edge] = (text === 'page' ? page : text).split(',').map(Number);
  return { longestShownWhole, window, edge };
}

// A text of `length` units with a pair at each of `pairs`.
function textOf(length, pairs) {
  const units = Array(length).fill('x');
  if (pairs !== '-') {
    for (const at of pairs.split(',').map(Number)) {
      units[at] = '\ud83d';
      units[at + 1] = '\ude00';
    }
  }
  return units.join('');
}

test('the window around the caret never splits a pair', () => {
  const cases = rows.filter(([kind]) => kind === 'window');
  assert.notEqual(cases.length, 0);
  for (const [, name, limits, length, pairs, caret, start, end] of cases) {
    assert.deepEqual(windowAround(textOf(Number(length), pairs), Number(caret), limitsOf(limits)),
      { start: Number(start), end: Number(end) }, name);
  }
});

test('the window moves near an edge and a short text shows whole again', () => {
  const cases = rows.filter(([kind]) => kind === 'move');
  assert.notEqual(cases.length, 0);
  for (const [, name, limits, before, shown, after, selectionStart, selectionEnd, moved] of cases) {
    const numbers = [before, shown, after, selectionStart, selectionEnd].map(Number);
    assert.equal(mustMoveWindow(...numbers, limitsOf(limits)), moved === 'yes', name);
  }
});

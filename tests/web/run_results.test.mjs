// SPDX-License-Identifier: MIT
// The results table's holding of a run under Node: which block holds a
// line, the failed lines found across blocks, the outputs kept and let go,
// a block computed again in parts, and a line's fields. Worked out by hand
// on a small run.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import {
  asOneBlock, blockOf, failureFrom, joinedResults, keepOutput, lineFields, lowerBound, upperBound,
} from '../../web/run_results.js';

// Three blocks of 3, 2 and 4 lines: lines 0–2, 3–4 and 5–8; line 1 failed,
// and lines 5 and 8.
const run = () => joinedResults({
  source: null,
  csv: false,
  mark: ',',
  blocks: [
    { start: 0, end: 30, lines: 3, bytes: 30, failed: [1] },
    { start: 30, end: 50, lines: 2, bytes: 20, failed: [] },
    { start: 50, end: 90, lines: 4, bytes: 40, failed: [0, 3] },
  ],
});

test('bounds in a sorted list, at, between and past its numbers', () => {
  const sorted = [1, 3, 3, 7];
  assert.deepEqual([0, 1, 3, 4, 7, 8].map((v) => lowerBound(sorted, v)), [0, 0, 1, 3, 3, 4]);
  assert.deepEqual([0, 1, 3, 4, 7, 8].map((v) => upperBound(sorted, v)), [0, 1, 3, 3, 4, 4]);
});

test('a run\'s blocks joined: their first lines and counts, each line in its block', () => {
  const results = run();
  assert.deepEqual([...results.firstLines], [0, 3, 5]);
  assert.deepEqual([results.lines, results.bytes, results.failures], [9, 90, 3]);
  assert.deepEqual([0, 2, 3, 4, 5, 8].map((line) => blockOf(results, line)), [0, 0, 1, 1, 2, 2]);
});

test('the next failed line is found across blocks, none past the last', () => {
  const results = run();
  assert.deepEqual([0, 1, 2, 5, 6, 8, 9].map((line) => failureFrom(results, line)), [1, 1, 5, 5, 8, 8, -1]);
});

test('outputs beyond the bound are let go, the least recently shown first, never those in view', () => {
  const results = run();
  const output = () => ({ output: new Uint8Array(10), ends: new Uint32Array(0) });
  const lastShown = () => [...results.outputs.keys()];
  // Lines 0 to 8 in view: nothing is let go, whatever the bound.
  keepOutput(results, 0, output(), { bytesKept: 15, first: 0, last: 9 });
  keepOutput(results, 1, output(), { bytesKept: 15, first: 0, last: 9 });
  assert.deepEqual(lastShown(), [0, 1]);
  // Block 2 shown with only its lines in view: block 0, shown least
  // recently, goes.
  keepOutput(results, 2, output(), { bytesKept: 25, first: 5, last: 9 });
  assert.deepEqual(lastShown(), [1, 2]);
  // Block 0 again with lines 0 to 2 in view: block 1 goes, then block 2,
  // the bound allowing one block.
  keepOutput(results, 0, output(), { bytesKept: 10, first: 0, last: 3 });
  assert.deepEqual(lastShown(), [0]);
});

test('a block computed again in parts is one block, its line ends shifted', () => {
  const part = (text, ends) => ({ output: new TextEncoder().encode(text), ends: Uint32Array.from(ends) });
  const one = asOneBlock([part('ab\nc\n', [3, 5]), part('d\n', [2])]);
  assert.equal(new TextDecoder().decode(one.output), 'ab\nc\nd\n');
  assert.deepEqual([...one.ends], [3, 5, 7]);
});

test('a line\'s fields are split at tabs and a long field decoded at its ends only', () => {
  const results = run();
  const lines = ['v\t10\t10\t0,86000955566173\t\n', `q\t${'9'.repeat(100)}\t1\t\tmessage\n`];
  const output = new TextEncoder().encode(lines.join(''));
  const ends = Uint32Array.from([lines[0].length, lines[0].length + lines[1].length]);
  const shorten = (text) => `<${text}>`;
  assert.deepEqual(lineFields(results, 0, { output, ends }, { bytesShown: 20, shorten }),
    ['<v>', '<10>', '<10>', '<0,86000955566173>', '<>']);
  // Line 1 of block 0: the 100 digits are more than twice 20 bytes.
  assert.deepEqual(lineFields(results, 1, { output, ends }, { bytesShown: 20, shorten }),
    ['<q>', `<${'9'.repeat(40)}>`, '<1>', '<>', '<message>']);
});

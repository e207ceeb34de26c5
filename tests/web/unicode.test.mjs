// SPDX-License-Identifier: MIT
// The page's UTF-8 and UTF-16 (TextDecoder, TextEncoder) on the table the
// core's reader and writer run: a text the page hands the module and one the
// core converts come out alike, ill-formed bytes and unpaired halves too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { table } from './tables.mjs';

const hex = (field) => field.split(' ').map((unit) => parseInt(unit, 16));
const units = (text) => Array.from({ length: text.length }, (_, k) => text.charCodeAt(k));

test('TextDecoder and TextEncoder give the units of the table the core runs', () => {
  const rows = table('unicode_texts.tsv');
  assert.ok(rows.length > 10);
  for (const [name, direction, from, to] of rows) {
    if (direction === 'utf16') {
      const text = String.fromCharCode(...hex(from));
      assert.deepEqual([...new TextEncoder().encode(text)], hex(to), name);
      continue;
    }
    const text = new TextDecoder().decode(new Uint8Array(hex(from)));
    assert.deepEqual(units(text), hex(to), name);
    if (direction === 'both') assert.deepEqual([...new TextEncoder().encode(text)], hex(from), name);
  }
});

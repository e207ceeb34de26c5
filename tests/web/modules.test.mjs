// SPDX-License-Identifier: MIT
// The page's modules under Node, without a DOM: each imports, its set-up
// left to the page; and what logic they hold apart from the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';

const web = new URL('../../web/', import.meta.url);

// The page's entry points set the page up as they load; orvalis.js loads
// the built module, which module.test.mjs imports from the built site.
const entryPoints = ['page.js', 'core_start.js', 'batch_worker.js', 'service_worker.js', 'orvalis.js'];

test('every module but the entry points imports without a DOM', async () => {
  const modules = readdirSync(web).filter((name) => name.endsWith('.js') && !entryPoints.includes(name));
  assert.ok(modules.includes('error_box.js') && modules.includes('results_table.js'));
  assert.equal(globalThis.document, undefined);
  for (const name of modules) {
    await assert.doesNotReject(import(new URL(name, web)), name);
  }
});

test('a pair\'s halves are told apart, and nothing past a text\'s ends is one', async () => {
  const { isHighSurrogate, isLowSurrogate } = await import(new URL('utf16.js', web));
  const text = 'a\u{1F600}';
  assert.deepEqual([0, 1, 2, 3].map((at) => isHighSurrogate(text, at)), [false, true, false, false]);
  assert.deepEqual([-1, 0, 1, 2, 3].map((at) => isLowSurrogate(text, at)), [false, false, false, true, false]);
});

// Excel's CSV: by the name, or by a first line with ";" and no tab.
test('a CSV input is told by its name or its first line', async () => {
  const { isCsv } = await import(new URL('batch_input.js', web));
  const cases = [
    [['q\t1;5\t2\n'], 'circuits.CSV', true],
    [['v;10;10\nv\t1\t2\n'], '', true],
    [['v\t10;5\t10\n'], '', false],
    [['v 10 10'], '', false],
    [['x'.repeat(5000), ';'], '', false],
  ];
  for (const [parts, name, csv] of cases) {
    assert.equal(await isCsv({ source: new Blob(parts), name }), csv, `${name} ${parts[0].slice(0, 12)}`);
  }
});

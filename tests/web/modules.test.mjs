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

// The batch's parts: one up to 1 MiB; beyond it, about one a mebibyte
// (ceil(size / 1 MiB), so never below half of one), at most eight a
// worker; together the whole range, in order.
test('a run\'s input is cut into parts of about a mebibyte, up to eight a worker', async () => {
  const { partsOf } = await import(new URL('batch_schedule.js', web));
  const MiB = 1 << 20;
  assert.deepEqual(partsOf(0, 0, 4), [{ start: 0, end: 0 }]);
  assert.deepEqual(partsOf(7, 7 + MiB, 4), [{ start: 7, end: 7 + MiB }]);
  assert.deepEqual(partsOf(0, MiB + 1, 4), [{ start: 0, end: MiB / 2 }, { start: MiB / 2, end: MiB + 1 }]);
  for (const [start, end, workers, count] of [[100, 100 + 64 * MiB, 4, 32], [0, 5 * MiB + 3, 1, 6], [0, 20 * MiB, 2, 16]]) {
    const parts = partsOf(start, end, workers);
    assert.equal(parts.length, count, `${end - start} bytes, ${workers} workers`);
    assert.equal(parts[0].start, start);
    assert.equal(parts.at(-1).end, end);
    for (let k = 1; k < parts.length; ++k) assert.equal(parts[k].start, parts[k - 1].end);
    assert.ok(parts.every((part) => part.end - part.start >= MiB / 2));
  }
});

test('a worker goes through its own stretch, then takes the last part of the one with most left', async () => {
  const { PartSchedule } = await import(new URL('batch_schedule.js', web));
  // Two workers, eight parts: stretches 0-3 and 4-7, asked for in turn.
  const two = new PartSchedule(8, 2);
  const given = [0, 1, 0, 1, 0, 0, 0, 1, 1, 0].map((k) => [k, two.next(k)]);
  assert.deepEqual(given, [
    [0, { part: 0, continues: false }], [1, { part: 4, continues: false }],
    [0, { part: 1, continues: true }], [1, { part: 5, continues: true }],
    [0, { part: 2, continues: true }], [0, { part: 3, continues: true }],
    [0, { part: 7, continues: false }], [1, { part: 6, continues: true }],
    [1, null], [0, null],
  ]);
  // Worker 0 held back by its first part: the others take its stretch
  // from the end, and it is left with that one part.
  const three = new PartSchedule(9, 3);
  const asked = [0, 1, 2, 1, 2, 1, 2, 1, 2, 0].map((k) => three.next(k)?.part ?? null);
  assert.deepEqual(asked, [0, 3, 6, 4, 7, 5, 8, 2, 1, null]);
});

test('every part is given once, whichever worker asks when', async () => {
  const { PartSchedule } = await import(new URL('batch_schedule.js', web));
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return seed % n;
  };
  for (let round = 0; round < 200; ++round) {
    const partCount = 1 + random(40);
    const workers = 1 + random(4);
    const schedule = new PartSchedule(partCount, workers);
    const given = [];
    const last = Array(workers).fill(-2);
    for (let asked = 0; asked < partCount + 4 * workers; ++asked) {
      const k = random(workers);
      const next = schedule.next(k);
      if (next === null) continue;
      assert.equal(next.continues, next.part === last[k] + 1);
      last[k] = next.part;
      given.push(next.part);
    }
    for (let k = 0; k < workers; ++k) {
      for (let next = schedule.next(k); next !== null; next = schedule.next(k)) given.push(next.part);
    }
    assert.deepEqual(given.sort((a, b) => a - b), Array.from({ length: partCount }, (_, k) => k));
  }
});

test('the core is imported once for a loader, and known as loaded once it is there', async () => {
  const { coreLoader } = await import(new URL('core_loading.js', web));
  let imports = 0;
  const core = { decimalMark: () => ',' };
  const loader = coreLoader(async () => { ++imports; return core; });
  assert.equal(loader.loaded(), null);
  assert.equal(await loader.orvalis(), core);
  assert.equal(await loader.orvalis(), core);
  assert.equal(loader.loaded(), core);
  assert.equal(imports, 1);
  // A core that cannot load: every call is refused, and nothing is left
  // unhandled for the process to report.
  const failing = coreLoader(() => Promise.reject(new Error('no wasm')));
  await new Promise((resolve) => setTimeout(resolve, 0));
  await assert.rejects(failing.orvalis(), /no wasm/);
  assert.equal(failing.loaded(), null);
});

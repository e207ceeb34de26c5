// SPDX-License-Identifier: MIT
// The Excel add-in's functions under Node, with Office's stand-in
// (tests/web/office_stand_in.js), beside the page's batch in the same run:
// 10^5 calls of ORVALIS.V one at a time, as Excel makes them for a column
// filled down, and one call over a column of 10^5 rows, against the page's
// module's batch() of the same lines. Medians of five; prints "name value".
//   node bench/excel_bench.mjs      (after scripts/build-web)
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const repository = fileURLToPath(new URL('../', import.meta.url));
await import(`${repository}tests/web/office_stand_in.js`);
await import(`${repository}build/web/excel/functions.js`);
const { batch } = await import(`${repository}build/web/orvalis.js`);
const V = globalThis.officeStandIn.associated.get('V');
await V([[1]], [[1]], null);

const rows = 100000;
// Everyday figures, as bench/generate-lines writes them, V's only.
const lines = execFileSync(`${repository}bench/generate-lines`, [String(3 * rows)], { maxBuffer: 1 << 28 }).toString('utf8')
  .split('\n').map((line) => line.split('\t')).filter((fields) => fields[0] === 'v').slice(0, rows);
const text = lines.map((fields) => `${fields.join('\t')}\n`).join('');
const numbers = (cell) => (/^-?[0-9]+(,[0-9]+)?$/.test(cell) ? Number(cell.replace(',', '.')) : cell);
const q = lines.map(([, a]) => [numbers(a)]);
const dT = lines.map(([, , b]) => [numbers(b)]);

function median(times) {
  return [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
}
function measure(name, run) {
  const times = [];
  for (let k = 0; k < 5; k++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  console.error(`# ${name}: ${times.map((t) => t.toFixed(1)).join(' ')} ms`);
  return median(times);
}

const batchMs = measure('batch', () => batch(text, ','));
const callsMs = measure('calls', () => {
  for (let k = 0; k < lines.length; k++) V([q[k]], [dT[k]], null);
});
const matrixMs = measure('matrix', () => V(q, dT, null));
console.log(`lines ${lines.length}`);
console.log(`batch_ms ${batchMs.toFixed(1)}`);
console.log(`call_us ${(callsMs * 1000 / lines.length).toFixed(3)}`);
console.log(`matrix_ms ${matrixMs.toFixed(1)}`);

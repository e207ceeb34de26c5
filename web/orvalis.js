// SPDX-License-Identifier: MIT
// Orvalis's conversions in any browser, and under Node: the calculator's own
// core as WebAssembly, so the same texts give the same digits as the window
// and orvalis-cli.
//
//   import { compute, batch, decimalMark } from './orvalis.js';
//   compute('v', '10', '10', ',')  // { result: '0,86000955566173', message: '', bits: '3FFEDC299613D08AF26C' }
//   batch('v\t10\t10\n', ',', true) // what `orvalis-cli --decimal-mark , --exact --batch` writes
import { instantiate } from './orvalis_core.js';

const moduleUrl = new URL('./orvalis.wasm', import.meta.url);

async function compile() {
  if (moduleUrl.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return WebAssembly.compile(await readFile(moduleUrl));
  }
  return WebAssembly.compileStreaming(fetch(moduleUrl));
}

// The time the module takes to load and instantiate, for the benchmark:
// performance.getEntriesByName('orvalis.wasm load').
const loadStart = performance.now();
// The compiled module, for a worker to make its own instance of.
export const module = await compile();
const core = await instantiate(module);
performance.measure('orvalis.wasm load', { start: loadStart, end: performance.now() });

export const { compute, batch, batchBytes, batchCounts, errorBox, longestShownMessage, decimalMarkOf, sheet, sheetErrors } = core;
export { numberText, resultNumber } from './orvalis_core.js';

// The decimal mark of the browser's default locale, by the core's rule for
// a separator of the regional settings (one character, else ".").
export function decimalMark() {
  const part = new Intl.NumberFormat(undefined).formatToParts(1.5).find((p) => p.type === 'decimal');
  return decimalMarkOf(part?.value ?? '');
}

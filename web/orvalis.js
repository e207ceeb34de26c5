// SPDX-License-Identifier: MIT
// Orvalis's conversions in any browser, and under Node: the calculator's own
// core as WebAssembly, so the same texts give the same digits as the window
// and orvalis-cli.
//
//   import { compute, batch, decimalMark } from './orvalis.js';
//   compute('v', '10', '10', ',')  // { result: '0,86000955566173', message: '', bits: '3FFEDC299613D08AF26C' }
//   batch('v\t10\t10\n', ',', true) // what `orvalis-cli --decimal-mark , --exact --batch` writes

const moduleUrl = new URL('./orvalis.wasm', import.meta.url);

// The module runs as a WASI reactor but asks nothing of the system: any
// import it names is answered as refused.
function refusingImports(module) {
  const imports = {};
  for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') continue;
    imports[name] ??= {};
    imports[name][field] = () => 52; // WASI's ENOSYS
  }
  return imports;
}

async function load() {
  let module;
  if (moduleUrl.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    module = await WebAssembly.compile(await readFile(moduleUrl));
  } else {
    module = await WebAssembly.compileStreaming(fetch(moduleUrl));
  }
  const instance = await WebAssembly.instantiate(module, refusingImports(module));
  instance.exports._initialize?.();
  return instance.exports;
}

// The time the module takes to load and instantiate, for the benchmark:
// performance.getEntriesByName('orvalis.wasm load').
const loadStart = performance.now();
const core = await load();
performance.measure('orvalis.wasm load', { start: loadStart, end: performance.now() });
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// Copies the texts into the module's memory, runs `call` with (pointer,
// length) for each, and gives back the three texts of its output.
function run(texts, call) {
  const encoded = texts.map((text) => encoder.encode(text));
  const pointers = encoded.map((bytes) => {
    const pointer = core.orvalis_alloc(bytes.length);
    new Uint8Array(core.memory.buffer, pointer, bytes.length).set(bytes);
    return pointer;
  });
  try {
    const output = call(...pointers.flatMap((pointer, k) => [pointer, encoded[k].length]));
    if (output === 0) return null;
    const header = new DataView(core.memory.buffer, output, 12);
    const lengths = [0, 4, 8].map((offset) => header.getUint32(offset, true));
    let at = output + 12;
    return lengths.map((length) => {
      const text = decoder.decode(new Uint8Array(core.memory.buffer, at, length));
      at += length;
      return text;
    });
  } finally {
    pointers.forEach((pointer) => core.orvalis_free(pointer));
  }
}

function codePoint(mark) {
  const characters = [...String(mark)];
  if (characters.length !== 1) throw new RangeError(`a decimal mark is one character, not "${mark}"`);
  return characters[0].codePointAt(0);
}

// One conversion: op names it as orvalis-cli does ("v", "q", "dt"), the texts in the order its formula
// reads them (Q and dT, V and dT, Q and V). On failure result and bits are ""
// and message is the error box's text.
export function compute(op, text1, text2, mark) {
  const point = codePoint(mark);
  const texts = run([String(op), String(text1), String(text2)], (...args) =>
    core.orvalis_compute(...args, point));
  if (texts === null) throw new RangeError(run([String(op)], core.orvalis_unknown_operation)[0]);
  const [result, message, bits] = texts;
  return { result, message, bits };
}

// Lines OP<TAB>TEXT1<TAB>TEXT2 in, the output of
// `orvalis-cli --decimal-mark MARK [--exact] --batch` out, byte for byte.
export function batch(text, mark, exact = false) {
  const point = codePoint(mark);
  return run([String(text)], (...args) => core.orvalis_batch(...args, point, exact ? 1 : 0))[0];
}

// The decimal mark of the browser's default locale, "." when that is not one
// character.
export function decimalMark() {
  const part = new Intl.NumberFormat(undefined).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part !== undefined && [...part.value].length === 1 ? part.value : '.';
}

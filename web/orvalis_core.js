// SPDX-License-Identifier: MIT
// The calculator's core as plain JavaScript functions, on an instance of the
// compiled orvalis.wasm: orvalis.js makes one for the page, the batch worker
// its own from the module the page hands it, compiled once.
//
//   const { compute, batch, batchBytes, batchCounts, errorBox } = await instantiate(module);
import { isHighSurrogate } from './utf16.js';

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

function codePoint(mark) {
  const characters = [...String(mark)];
  if (characters.length !== 1) throw new RangeError(`a decimal mark is one character, not "${mark}"`);
  return characters[0].codePointAt(0);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// An input in the module's memory, [pointer, length], placed straight there:
// no copy between (joined first, a text box's 10 MB took 50 ms more).
// `input` is a text or bytes, or an array of pieces of either, read as one;
// a text is encoded as UTF-8, and a character cut between two pieces is
// encoded from them joined.
function place(core, input) {
  const pieces = Array.isArray(input) ? input : [input];
  if (typeof pieces[0] === 'string') {
    const cut = pieces.some((piece, k) => k > 0 && isHighSurrogate(pieces[k - 1], pieces[k - 1].length - 1));
    const whole = cut ? [pieces.join('')] : pieces;
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    const room = whole.reduce((sum, piece) => sum + piece.length, 0) * 3;
    const pointer = core.orvalis_alloc(room);
    let written = 0;
    for (const piece of whole) {
      written += encoder.encodeInto(piece, new Uint8Array(core.memory.buffer, pointer + written, room - written)).written;
    }
    return [pointer, written];
  }
  const length = pieces.reduce((sum, piece) => sum + piece.length, 0);
  const pointer = core.orvalis_alloc(length);
  const memory = new Uint8Array(core.memory.buffer, pointer, length);
  let at = 0;
  for (const piece of pieces) {
    memory.set(piece, at);
    at += piece.length;
  }
  return [pointer, length];
}

// Runs `call` with (pointer, length) of each placed input, frees them, and
// hands `read` the three parts of the call's output (views of the module's
// memory, valid until the next call): a header of three little-endian
// 32-bit lengths, then that many bytes of each. Null for no output.
function callWith(core, placed, call, read) {
  try {
    const output = call(...placed.flat());
    if (output === 0) return null;
    const header = new DataView(core.memory.buffer, output, 12);
    let at = output + 12;
    return read([0, 4, 8].map((offset) => {
      const length = header.getUint32(offset, true);
      const part = new Uint8Array(core.memory.buffer, at, length);
      at += length;
      return part;
    }));
  } finally {
    placed.forEach(([pointer]) => core.orvalis_free(pointer));
  }
}

const texts = (parts) => parts.map((part) => decoder.decode(part));

// A text or its pieces, as pieces.
const asPieces = (text) => (Array.isArray(text) ? text.map(String) : [String(text)]);

export async function instantiate(module) {
  const instance = await WebAssembly.instantiate(module, refusingImports(module));
  const core = instance.exports;
  core._initialize?.();
  const call = (inputs, function_, read) => callWith(core, inputs.map((input) => place(core, input)), function_, read);

  // One conversion: op names it as orvalis-cli does ("v", "q", "dt"), the
  // texts in the order its formula reads them (Q and dT, V and dT, Q and V),
  // each a text or an array of its pieces. On failure result and bits are
  // "" and message is the error box's text.
  function compute(op, text1, text2, mark) {
    const point = codePoint(mark);
    const output = call([String(op), asPieces(text1), asPieces(text2)],
      (...args) => core.orvalis_compute(...args, point), texts);
    if (output === null) throw new RangeError(call([String(op)], core.orvalis_unknown_operation, texts)[0]);
    const [result, message, bits] = output;
    return { result, message, bits };
  }

  // Batch lines in (`input` as place() takes it), `read` given the output's
  // three parts as orvalis_batch writes them.
  function batchLines(input, mark, exact, read) {
    const point = codePoint(mark);
    return call([input], (...args) => core.orvalis_batch(...args, point, exact ? 1 : 0), read);
  }

  // Lines OP<TAB>TEXT1<TAB>TEXT2 as bytes (or an array of pieces of them,
  // read as one) in: the bytes that
  // `orvalis-cli --decimal-mark MARK [--exact] --batch` writes for them, the
  // numbers of the failed lines (from 0) and the offset past each output
  // line, all copied out of the module.
  const batchBytes = (bytes, mark, exact = false) => batchLines(bytes, mark, exact, ([output, failed, ends]) => ({
    output: output.slice(),
    failed: new Uint32Array(failed.slice().buffer),
    ends: new Uint32Array(ends.slice().buffer),
  }));

  // The same, counted only: the output's size in bytes, its line count and
  // the failed lines. The output itself is left in the module: keeping the
  // output of a million lines costs more than computing it.
  const batchCounts = (bytes, mark, exact = false) => batchLines(bytes, mark, exact, ([output, failed, ends]) => ({
    bytes: output.length,
    lines: ends.length / 4,
    failed: new Uint32Array(failed.slice().buffer),
  }));

  // The same for a text, as text.
  const batch = (text, mark, exact = false) =>
    batchLines(String(text), mark, exact, ([output]) => decoder.decode(output));

  // Messages up to this many UTF-16 units show whole in the error box.
  const longestShownMessage = core.orvalis_longest_shown_message();

  // How the error box shows `message`: { shown: the text it shows, the
  // message or its beginning and end; rowStarts: the start of each row of
  // its details and the message's end, in UTF-16 units, none when the
  // message shows whole }.
  const errorBox = (message) => call([String(message)], core.orvalis_error_box, ([shown, rowStarts]) => ({
    shown: decoder.decode(shown),
    rowStarts: new Uint32Array(rowStarts.slice().buffer),
  }));

  return { compute, batch, batchBytes, batchCounts, errorBox, longestShownMessage };
}

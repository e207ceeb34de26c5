// SPDX-License-Identifier: MIT
// The calculator's core as plain JavaScript functions, on an instance of the
// compiled orvalis.wasm: orvalis.js makes one for the page, the batch worker
// its own from the module the page hands it, compiled once.
//
//   const { compute, batch, batchBytes, batchCounts } = await instantiate(module);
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

export async function instantiate(module) {
  const instance = await WebAssembly.instantiate(module, refusingImports(module));
  const core = instance.exports;
  core._initialize?.();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // Copies the inputs (texts, bytes, or arrays of texts or of bytes read
  // as one) into the module's memory, runs `call` with (pointer, length)
  // for each, and hands `read` the three parts of its output (views of the
  // module's memory, valid until the next call). Texts are encoded, and
  // pieces of bytes joined, straight into the module's memory: no copy
  // between (joined first, a text box's 10 MB took 50 ms more).
  function run(inputs, call, read) {
    const placed = inputs.map((input) => {
      if (Array.isArray(input) && typeof input[0] === 'string') return placeText(input);
      if (Array.isArray(input)) {
        const length = input.reduce((sum, piece) => sum + piece.length, 0);
        const pointer = core.orvalis_alloc(length);
        const memory = new Uint8Array(core.memory.buffer, pointer, length);
        let at = 0;
        for (const piece of input) {
          memory.set(piece, at);
          at += piece.length;
        }
        return [pointer, length];
      }
      if (typeof input !== 'string') {
        const pointer = core.orvalis_alloc(input.length);
        new Uint8Array(core.memory.buffer, pointer, input.length).set(input);
        return [pointer, input.length];
      }
      return placeText([input]);
    });
    try {
      return readOutput(call(...placed.flat()), read);
    } finally {
      placed.forEach(([pointer]) => core.orvalis_free(pointer));
    }
  }

  // Hands `read` the three parts of the output at `output` (views of the
  // module's memory, valid until the next call); null for no output.
  function readOutput(output, read) {
    if (output === 0) return null;
    const header = new DataView(core.memory.buffer, output, 12);
    let at = output + 12;
    return read([0, 4, 8].map((offset) => {
      const length = header.getUint32(offset, true);
      const part = new Uint8Array(core.memory.buffer, at, length);
      at += length;
      return part;
    }));
  }
  const texts = (parts) => parts.map((part) => decoder.decode(part));

  // Pieces of a text, read as one, encoded into the module's memory: [pointer,
  // length]. A character cut between two pieces is encoded from them joined.
  function placeText(pieces) {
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

  // A text or its pieces, as pieces.
  const asPieces = (text) => (Array.isArray(text) ? text.map(String) : [String(text)]);

  // One conversion: op names it as orvalis-cli does ("v", "q", "dt"), the
  // texts in the order its formula reads them (Q and dT, V and dT, Q and V),
  // each a text or an array of its pieces. On failure result and bits are
  // "" and message is the error box's text.
  function compute(op, text1, text2, mark) {
    const point = codePoint(mark);
    const output = run([String(op), asPieces(text1), asPieces(text2)], (...args) => core.orvalis_compute(...args, point), texts);
    if (output === null) throw new RangeError(run([String(op)], core.orvalis_unknown_operation, texts)[0]);
    const [result, message, bits] = output;
    return { result, message, bits };
  }

  // Batch lines in (`input` as run() takes it), `read` given the output's
  // three parts as orvalis_batch writes them.
  function runBatchLines(input, mark, exact, read) {
    const point = codePoint(mark);
    return run([input], (...args) => core.orvalis_batch(...args, point, exact ? 1 : 0), read);
  }

  // Lines OP<TAB>TEXT1<TAB>TEXT2 as bytes (or an array of pieces of them,
  // read as one) in: the bytes that
  // `orvalis-cli --decimal-mark MARK [--exact] --batch` writes for them, the
  // numbers of the failed lines (from 0) and the offset past each output
  // line, all copied out of the module.
  const batchBytes = (bytes, mark, exact = false) => runBatchLines(bytes, mark, exact, ([output, failed, ends]) => ({
    output: output.slice(),
    failed: new Uint32Array(failed.slice().buffer),
    ends: new Uint32Array(ends.slice().buffer),
  }));

  // The same, counted only: the output's size in bytes, its line count and
  // the failed lines. The output itself is left in the module: keeping the
  // output of a million lines costs more than computing it.
  const batchCounts = (bytes, mark, exact = false) => runBatchLines(bytes, mark, exact, ([output, failed, ends]) => ({
    bytes: output.length,
    lines: ends.length / 4,
    failed: new Uint32Array(failed.slice().buffer),
  }));

  // The same for a text, as text.
  const batch = (text, mark, exact = false) =>
    runBatchLines(String(text), mark, exact, ([output]) => decoder.decode(output));

  // Messages up to this many UTF-16 units show whole in the error box.
  const longestShownMessage = core.orvalis_longest_shown_message();

  // How the error box shows `message`: { shown: the text it shows, the
  // message or its beginning and end; rowStarts: the start of each row of
  // its details and the message's end, in UTF-16 units, none when the
  // message shows whole }. The message goes in as its UTF-16 units, so
  // that the rows fall where they fall in the page's text.
  function errorBox(message) {
    const text = String(message);
    const pointer = core.orvalis_alloc(2 * text.length);
    const units = new Uint16Array(core.memory.buffer, pointer, text.length);
    for (let k = 0; k < text.length; ++k) units[k] = text.charCodeAt(k);
    try {
      return readOutput(core.orvalis_error_box(pointer, text.length), ([shown, rowStarts]) => ({
        shown: String.fromCharCode(...new Uint16Array(shown.slice().buffer)),
        rowStarts: new Uint32Array(rowStarts.slice().buffer),
      }));
    } finally {
      core.orvalis_free(pointer);
    }
  }

  return { compute, batch, batchBytes, batchCounts, errorBox, longestShownMessage };
}

// SPDX-License-Identifier: MIT
// The calculator's core as plain JavaScript functions, on an instance of the
// compiled orvalis.wasm: orvalis.js makes one for the page, the batch worker
// its own from the module the page hands it, compiled once.
//
//   const { compute, batch, batchBytes, batchCounts, errorBox, decimalMarkOf, sheet } = await instantiate(module);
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
  // One unit, as every mark in use is, at once: a call of Excel's is one cell.
  if (typeof mark === 'string' && mark.length === 1) return mark.charCodeAt(0);
  const characters = [...String(mark)];
  if (characters.length !== 1) throw new RangeError(`a decimal mark is one character, not "${mark}"`);
  return characters[0].codePointAt(0);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

// An input in the module's memory, [pointer, length], placed straight there:
// no copy between, as a text box's 10 MB would cost.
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

  // The decimal mark a separator from the regional settings gives, by the
  // core's rule: itself when it is one character, "." otherwise.
  function decimalMarkOf(separator) {
    const [pointer, length] = place(core, String(separator));
    try {
      return String.fromCodePoint(core.orvalis_decimal_mark(pointer, length));
    } finally {
      core.orvalis_free(pointer);
    }
  }

  // The layout of a sheet call (web/sheet_call.h), as the module states it:
  // its numbers by name, and the spreadsheets' error values' names in their
  // order (design/sheet_cells.h, kSheetErrorValues), Excel's ErrorCode names.
  const layout = { errorNames: [] };
  for (const line of call([], core.orvalis_sheet_layout, texts)[0].split('\n')) {
    const [name, value] = line.split('=');
    if (name === 'error') layout.errorNames.push(value);
    else if (name !== '') layout[name] = Number(value);
  }
  const errorIndex = new Map(layout.errorNames.map((name, k) => [name, k]));
  // The error values sheet() gives and takes by default: { error: NAME }.
  const errorValues = Object.freeze(Object.fromEntries(layout.errorNames.map((name) => [name, Object.freeze({ error: name })])));
  const sheetErrors = Object.freeze({
    value: (name) => errorValues[name],
    nameOf: (value) => (errorIndex.has(value?.error) ? value.error : undefined),
  });

  // A spreadsheet function (ORVALIS.V, ORVALIS.Q, ORVALIS.DT, named as
  // compute names them) over a sheet's values, as design/sheet_cells.h
  // computes them with Excel's shapes: `first` and `second` each a value or
  // an array of rows of values, `third` a value or undefined when left out.
  // A value is a number, a text, a boolean (1 or 0), null or undefined for
  // an empty cell, or an error value, which that row's element gives on;
  // anything else is no value. Gives the result's rows, each element a
  // number, a text, or an error value. `errors` says what the error values
  // are (sheetErrors, or Excel's, for the add-in): value(name, message)
  // makes the one of a name, with the program's message for #VALUE! (the
  // error box's, where a text is to blame), and nameOf(value) names a
  // value that is one, else undefined.
  //
  // Excel calls a function once for every cell of a column: the words are
  // placed once, the input's room is kept from call to call, and the output
  // is read where the module leaves it.
  const words = new Map();
  const room = { pointer: 0, size: 0 };
  // Views of the module's memory, made again only when it grows.
  let views = null;
  const memory = () => {
    if (views?.buffer !== core.memory.buffer) {
      const { buffer } = core.memory;
      views = { buffer, u8: new Uint8Array(buffer), u16: new Uint16Array(buffer), u32: new Uint32Array(buffer),
        f64: new Float64Array(buffer) };
    }
    return views;
  };
  // The room made at least `size` bytes, its first `used` kept.
  function reserve(size, used) {
    if (size <= room.size) return;
    const allocated = core.orvalis_alloc(Math.max(size, 2 * room.size, 256) + 8);
    // Eight bytes more, to start at a multiple of 8, so that the room holds
    // its numbers whole.
    const pointer = (allocated + 7) & ~7;
    memory().u8.copyWithin(pointer, room.pointer, room.pointer + used);
    core.orvalis_free(room.allocated ?? 0);
    Object.assign(room, { allocated, pointer, size: Math.max(size, 2 * room.size, 256) });
  }
  const { shapeBytes, cellBytes, cellKind, cellUnits, cellNumber } = layout;
  function sheet(op, first, second, third, mark, errors = sheetErrors) {
    const point = codePoint(mark);
    const word = words.get(op) ?? place(core, String(op));
    // The three arguments' cells in one list, argument after argument and
    // row by row, each with its text: a number's its shortest text, one of
    // no value's nothing. Written straight into the room, which grows as
    // the texts come, with no list of them between.
    const argumentRows = [asRows(first), asRows(second)];
    let cells = third === undefined ? 0 : 1;
    for (const rows of argumentRows) for (let r = 0; r < rows.length; r++) cells += rows[r].length;
    let used = shapeBytes + cellBytes * cells;
    // Room for texts of eight units a cell at first, as a number's are.
    reserve(used + 16 * cells, 0);
    let { u16, u32, f64 } = memory();
    let k = 0;
    const add = (value) => {
      const type = typeof value;
      const number = type === 'number' || type === 'boolean';
      const text = type === 'string' ? value : number ? numberText(Number(value)) : '';
      if (used + 2 * text.length > room.size) {
        reserve(used + 2 * text.length, used);
        ({ u16, u32, f64 } = memory());
      }
      const record = room.pointer + shapeBytes + cellBytes * k;
      let kind = layout.kindOther;
      let numberField = number ? Number(value) : 0;
      if (value === null || value === undefined) kind = layout.kindEmpty;
      else if (number) kind = layout.kindNumber;
      else if (type === 'string') kind = layout.kindText;
      else if (type === 'object') {
        const name = errors.nameOf(value);
        if (name !== undefined) {
          kind = layout.kindError;
          numberField = errorIndex.get(name);
        }
      }
      u32[(record + cellKind) >> 2] = kind;
      u32[(record + cellUnits) >> 2] = text.length;
      f64[(record + cellNumber) >> 3] = numberField;
      const unit = (room.pointer + used) >> 1;
      for (let i = 0; i < text.length; i++) u16[unit + i] = text.charCodeAt(i);
      used += 2 * text.length;
      k++;
    };
    const shape = [0, 0, 0, 0, 0, 0];
    argumentRows.forEach((rows, a) => {
      shape[2 * a] = rows.length;
      shape[2 * a + 1] = rows.length > 0 ? rows[0].length : 0;
      for (let r = 0; r < rows.length; r++) {
        const row = rows[r];
        for (let c = 0; c < row.length; c++) add(row[c]);
      }
    });
    if (third !== undefined) {
      shape[4] = shape[5] = 1;
      add(third);
    }
    const at32 = room.pointer >> 2;
    for (let j = 0; j < 6; j++) u32[at32 + j] = shape[j];
    const output = core.orvalis_sheet(word[0], word[1], room.pointer, used, point);
    if (output === 0) {
      core.orvalis_free(word[0]);
      throw new RangeError(call([String(op)], core.orvalis_unknown_operation, texts)[0]);
    }
    words.set(op, word);
    return readSheet(memory(), output, layout, errors);
  }

  return { compute, batch, batchBytes, batchCounts, errorBox, longestShownMessage, decimalMarkOf, sheet, sheetErrors };
}

// A number as the shortest text that gives back its double, with "." (-0
// keeps its sign): what the module reads for a number of a sheet, with its
// own mark in place of the ".", as design/sheet_cells.h says; written by
// JavaScript, whose every number is its shortest digits (ECMAScript's
// Number::toString).
export const numberText = (number) => (Object.is(number, -0) ? '-0' : String(number));

// A value, or rows of values, as rows: Excel's matrices as they are.
function asRows(argument) {
  if (!Array.isArray(argument)) return [[argument]];
  for (let r = 0; r < argument.length; r++) {
    if (!Array.isArray(argument[r])) return argument.map((row) => (Array.isArray(row) ? row : [row]));
  }
  return argument;
}

// orvalis_sheet's output, a SheetOutput at `at` (web/sheet_call.h), as
// rows of elements.
function readSheet({ u8, u32, f64 }, at, layout, errors) {
  const field = (offset) => u32[(at + offset) >> 2];
  const rows = field(layout.outputRows);
  const columns = field(layout.outputColumns);
  const asText = field(layout.outputAsText) !== 0;
  const kindsAt = field(layout.outputKinds);
  const ends = field(layout.outputEnds) >> 2;
  const textsAt = field(layout.outputTexts);
  const numbers = field(layout.outputNumbers) >> 3;
  const own = layout.sheetsOwnError;
  const text = (k) => utf8(u8, textsAt + (k === 0 ? 0 : u32[ends + k - 1]), textsAt + u32[ends + k]);
  const element = (k) => {
    const kind = u8[kindsAt + k];
    if (kind === 0) {
      if (asText) return text(k);
      // A number the module read at once, else NaN, and the result's text.
      const number = f64[numbers + k];
      return number === number ? number : resultNumber(text(k), '.') ?? errors.value('invalidNumber');
    }
    if (asText && (kind & own) === 0) return text(k);
    const name = layout.errorNames[(kind & ~own) - 1];
    // #VALUE! of the window's carries its message; an error cell's, none.
    return name === 'invalidValue' && (kind & own) === 0 ? errors.value(name, text(k) || undefined) : errors.value(name);
  };
  // One cell, as Excel asks for a column's cells one by one.
  if (rows * columns === 1) return [[element(0)]];
  const result = new Array(rows);
  let k = 0;
  for (let r = 0; r < rows; r++) {
    const row = new Array(columns);
    for (let c = 0; c < columns; c++, k++) row[c] = element(k);
    result[r] = row;
  }
  return result;
}

// The UTF-8 bytes from `start` to `end` as a text: a short ASCII one, as a
// result is, taken as it is, where a decoder would cost more than the rest
// of a call.
function utf8(u8, start, end) {
  if (end - start <= 64) {
    let text = '';
    for (let i = start; i < end; i++) {
      if (u8[i] >= 0x80) return decoder.decode(u8.subarray(start, end));
      text += String.fromCharCode(u8[i]);
    }
    return text;
  }
  return decoder.decode(u8.subarray(start, end));
}

// The double nearest to a result the window writes with `mark`
// ("4,30004777830865", "8,6000955566173E-300"), or null where no double
// holds its digits, by design/sheet_cells.h's rule (SheetResultNumber):
// beyond the doubles' range, or below the least normal double.
// JavaScript reads the results the module does not read at once
// (SheetResultNumberAtOnce), as the module has no from_chars
// (design/sheet_cells.h says why); tests/data/sheet_results.tsv holds the
// cases both give alike.
export function resultNumber(text, mark) {
  const number = Number(mark === '.' ? text : text.replace(mark, '.'));
  if (!Number.isFinite(number)) return null;
  if (number === 0 && /[1-9]/.test(text.split('E')[0])) return null;
  // 2^-1022, the least normal double.
  if (number !== 0 && Math.abs(number) < 2.2250738585072014e-308) return null;
  return number;
}

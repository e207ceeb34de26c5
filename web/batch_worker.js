// SPDX-License-Identifier: MIT
// Batch lines off the page's thread, for the output of `orvalis-cli --batch`:
// the page hands each worker the compiled module once, then for each part
// of a run a Blob and the part: the lines that begin in [start, end). Parts
// may come before the last is done; they are computed in turn. The worker
// reads its part as a stream (the stream the part before ended in, when the
// page says the part goes on from it), computes blocks of whole lines,
// reports its progress between blocks, and hands back each block's lines:
// where they lie in the input, how many there are, which failed (counted
// from the block's start) and the output's size. The part's first
// `blocksWithOutput` blocks come with their output too: its bytes and where
// each line ends in them (moved, never copied). A block begins at a line's
// start and ends after a line's LF (or at the input's end), so that it reads
// the same when asked for again on its own.
//
// The input is read as orvalis-cli reads it, byte for byte, with two
// exceptions for files from spreadsheets: a UTF-8 byte order mark at the
// start is dropped, and Excel's CSV (";" between fields, quotes around some)
// becomes tab-separated lines.
import { CsvToTabs } from './csv_to_tabs.js';
import { instantiate } from './orvalis_core.js';

// The input's lines are computed in blocks of about this many bytes: large
// enough that a call costs little, small enough for progress to move and for
// the memory to stay a few times the input's size (blocks of 4 MiB took a
// fifth more).
const kBlockBytes = 1 << 20;
const kLf = 0x0a;
const kByteOrderMark = [0xef, 0xbb, 0xbf];

let core = null;
// The parts handed to this worker, computed one after the other in the
// order they came.
let parts = Promise.resolve();
// The stream the last part ended in, kept for a next part that goes on from
// it, or null: { reader, carry: where the bytes read past the part's last
// line lie in the read buffer ({ from, to }, left there), at: where they
// begin in the input }.
let handedOn = null;

function letGoOfHandedOn() {
  handedOn?.reader.cancel();
  handedOn = null;
}

// The input from `from` on, as a stream to read into a buffer of one's own.
function streamFrom(source, from) {
  return { reader: source.slice(from).stream().getReader({ mode: 'byob' }), carry: null, at: from };
}

addEventListener('message', ({ data }) => {
  if (data.module !== undefined) {
    core = instantiate(data.module);
    return;
  }
  if (data.release) {
    parts = parts.then(letGoOfHandedOn);
    return;
  }
  // A part waiting its turn has its stream opened at once, unless it goes
  // on from the part before.
  const seekFrom = data.start === 0 ? 0 : data.start - 1;
  const opened = data.continues ? null : streamFrom(data.source, seekFrom);
  parts = parts.then(async () => {
    let stream = opened;
    if (stream === null && handedOn !== null) {
      stream = handedOn;
      handedOn = null;
    } else {
      letGoOfHandedOn();
      stream ??= streamFrom(data.source, seekFrom);
    }
    try {
      const done = await computePart(await core, data, stream);
      postMessage({ done }, done.flatMap(({ output, failed, ends }) =>
        output === undefined ? [failed.buffer] : [output.buffer, failed.buffer, ends.buffer]));
    } catch (error) {
      postMessage({ failure: String(error?.message ?? error) });
    }
  });
});

// The worker's one read buffer: each block is read into it and computed
// before the next is read. Fresh memory is dear: its first touch costs many
// times a second touch (bench/README.md, the page).
let readBuffer = new ArrayBuffer(kBlockBytes);

// The next kBlockBytes of the stream (fewer at its end, none past it), in
// the read buffer: first the bytes carried over from the part before. A
// stream read into the reader's own buffer costs a third of reading the
// same bytes as slices of the Blob, each slice a request to the browser's
// process.
async function nextBlock(stream) {
  let filled = 0;
  if (stream.carry !== null) {
    const { from, to } = stream.carry;
    new Uint8Array(readBuffer).copyWithin(0, from, to);
    filled = to - from;
    stream.carry = null;
  }
  while (filled < kBlockBytes) {
    // The read takes the buffer and gives it back in `value`, at the
    // stream's end too (empty then).
    const { done, value } = await stream.reader.read(new Uint8Array(readBuffer, filled));
    readBuffer = value.buffer;
    if (done) break;
    filled += value.length;
  }
  return new Uint8Array(readBuffer, 0, filled);
}

// A part's blocks as they are computed: each block's whole lines as soon
// as it comes, from the read buffer; the rest of a line is copied out of
// it, as the next read takes the buffer, and goes with the next block.
class PartBlocks {
  // Whole lines not yet computed, and the piece of a line after them; where
  // they begin in the input.
  #waiting = [];
  #waitingLength = 0;
  linesStart = -1;
  // The blocks so far.
  blocks = [];

  constructor(core, mark, blocksWithOutput) {
    this.core = core;
    this.mark = mark;
    this.blocksWithOutput = blocksWithOutput;
  }

  // Takes the next bytes of the part, whose last LF ends at `linesEnd` in
  // the input; whether it computed a block.
  add(bytes, linesEnd) {
    const lastLf = bytes.lastIndexOf(kLf);
    if (lastLf === -1) {
      this.#waiting.push(bytes.slice());
      this.#waitingLength += bytes.length;
      return false;
    }
    this.#waiting.push(bytes.subarray(0, lastLf + 1));
    this.#compute(linesEnd);
    const rest = bytes.subarray(lastLf + 1);
    this.#waiting = rest.length > 0 ? [rest.slice()] : [];
    this.#waitingLength = rest.length;
    return true;
  }

  // The blocks, with a last line that has no LF ending at `end`, the input's.
  finish(end) {
    if (this.#waitingLength > 0) this.#compute(end);
    return this.blocks;
  }

  #compute(linesEnd) {
    const { core, mark } = this;
    const lines = this.blocks.length < this.blocksWithOutput
      ? core.batchBytes(this.#waiting, mark) : core.batchCounts(this.#waiting, mark);
    if (lines.ends !== undefined) {
      lines.bytes = lines.output.length;
      lines.lines = lines.ends.length;
    }
    this.blocks.push(Object.assign(lines, { start: this.linesStart, end: linesEnd }));
    this.linesStart = linesEnd;
  }
}

// The blocks of the lines that begin in [start, end), read from `stream`.
async function computePart(core, { source, start, end, csv: isCsv, mark, blocksWithOutput }, stream) {
  const csv = isCsv ? new CsvToTabs() : null;
  const part = new PartBlocks(core, mark, blocksWithOutput);

  // The first line of the part begins just after the first LF at or after
  // start - 1 (at 0, the text's start); the last one is the one that
  // begins before `end`, read on to its LF. A stream handed on from the
  // part before is at that first line already.
  let at = stream.at;
  let seekingStart = start !== 0 && at === start - 1;
  // The part before ran on past this one: no line begins in it.
  if (!seekingStart && start !== 0 && at >= end) {
    handedOn = stream;
    return [];
  }
  let done = false;
  while (!done && at < source.size) {
    const blockStart = at;
    let bytes = await nextBlock(stream);
    if (bytes.length === 0) break;
    at += bytes.length;
    let from = 0;
    if (seekingStart) {
      const lf = bytes.indexOf(kLf);
      // No line begins in the part: the LF that would start one lies at or
      // beyond end - 1, and the next part's lines are not this part's.
      if (lf === -1) {
        if (at >= end) break;
        continue;
      }
      seekingStart = false;
      from = lf + 1;
      if (blockStart + from >= end) break;
    }
    if (part.linesStart === -1) part.linesStart = blockStart + from;
    if (blockStart === 0 && kByteOrderMark.every((byte, k) => bytes[k] === byte)) from = 3;
    // The part ends at the first LF at or after end - 1.
    if (at >= end) {
      const lf = bytes.indexOf(kLf, Math.max(from, end - 1 - blockStart));
      if (lf !== -1) {
        // The next part's lines begin past it: kept for it.
        handedOn = { reader: stream.reader, carry: { from: lf + 1, to: bytes.length }, at: blockStart + lf + 1 };
        bytes = bytes.subarray(0, lf + 1);
        done = true;
      }
    }
    bytes = bytes.subarray(from);
    // Conversion keeps every LF, in order: the lines end where they ended.
    const linesEnd = blockStart + from + bytes.lastIndexOf(kLf) + 1;
    if (csv !== null) bytes = csv.convert(bytes);
    if (part.add(bytes, linesEnd)) postMessage({ progress: Math.min(at, end) - start });
  }
  // Unless handed on, the stream may hold more of the input, other parts'
  // lines.
  if (!done) stream.reader.cancel();
  return part.finish(at);
}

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
import { instantiate } from './orvalis_core.js';

// The input's lines are computed in blocks of about this many bytes: large
// enough that a call costs little, small enough for progress to move and for
// the memory to stay a few times the input's size (blocks of 4 MiB took a
// fifth more).
const kBlockBytes = 1 << 20;
const kLf = 0x0a;
const kTab = 0x09;
const kSemicolon = 0x3b;
const kQuote = 0x22;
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
      const done = await run(await core, data, stream);
      postMessage({ done }, done.flatMap(({ output, failed, ends }) =>
        output === undefined ? [failed.buffer] : [output.buffer, failed.buffer, ends.buffer]));
    } catch (error) {
      postMessage({ failure: String(error?.message ?? error) });
    }
  });
});

// The worker's one read buffer: each block is read into it and computed
// before the next is read. Fresh memory is dear: its first touch costs a
// machine like the benchmarks' about 4 ms a megabyte, seventy times a
// second touch.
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

// Excel's CSV as tab-separated fields, one piece at a time: ";" outside
// quotes separates fields; a field may be quoted, "" inside the quotes being
// one quote. A line's end ends its fields, a quote left open included: a
// batch line cannot hold a line break, and so each line reads the same
// whichever part of the input it falls in. Every byte it looks at is ASCII,
// so UTF-8 passes unchanged. No byte becomes more than one, so the piece is
// converted in place.
class CsvToTabs {
  inQuotes = false;
  atFieldStart = true;
  quoteMayClose = false;

  convert(bytes) {
    const out = bytes;
    let length = 0;
    for (let k = 0; k < bytes.length; ++k) {
      const byte = bytes[k];
      if (this.quoteMayClose) {
        this.quoteMayClose = false;
        if (byte === kQuote) {
          out[length++] = kQuote;
          continue;
        }
        this.inQuotes = false;
      }
      if (this.inQuotes && byte === kLf) {
        this.inQuotes = false;
        this.atFieldStart = true;
        out[length++] = byte;
      } else if (this.inQuotes) {
        if (byte === kQuote) this.quoteMayClose = true;
        else out[length++] = byte;
      } else if (byte === kQuote && this.atFieldStart) {
        this.inQuotes = true;
        this.atFieldStart = false;
      } else {
        this.atFieldStart = byte === kSemicolon || byte === kLf;
        out[length++] = byte === kSemicolon ? kTab : byte;
      }
    }
    return out.subarray(0, length);
  }
}

async function run(core, { source, start, end, csv: isCsv, mark, blocksWithOutput }, stream) {
  const csv = isCsv ? new CsvToTabs() : null;
  // Whole lines not yet computed, and the piece of a line after them; where
  // they begin in the input.
  let waiting = [];
  let waitingLength = 0;
  let linesStart = -1;
  // The blocks so far.
  const blocks = [];
  const compute = (pieces, linesEnd) => {
    const lines = blocks.length < blocksWithOutput ? core.batchBytes(pieces, mark) : core.batchCounts(pieces, mark);
    if (lines.ends !== undefined) {
      lines.bytes = lines.output.length;
      lines.lines = lines.ends.length;
    }
    blocks.push(Object.assign(lines, { start: linesStart, end: linesEnd }));
    linesStart = linesEnd;
  };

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
    if (linesStart === -1) linesStart = blockStart + from;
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
    // Each block's whole lines are computed as soon as it comes, from the
    // read buffer; the rest of a line is copied out of it, as the next read
    // takes the buffer, and goes with the next block.
    const lastLf = bytes.lastIndexOf(kLf);
    if (lastLf === -1) {
      waiting.push(bytes.slice());
      waitingLength += bytes.length;
      continue;
    }
    waiting.push(bytes.subarray(0, lastLf + 1));
    compute(waiting, linesEnd);
    const rest = bytes.subarray(lastLf + 1);
    waiting = rest.length > 0 ? [rest.slice()] : [];
    waitingLength = rest.length;
    postMessage({ progress: Math.min(at, end) - start });
  }
  // Unless handed on, the stream may hold more of the input, other parts'
  // lines.
  if (!done) stream.reader.cancel();
  // A last line with no LF ends with the input.
  if (waitingLength > 0) compute(waiting, at);
  return blocks;
}

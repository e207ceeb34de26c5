// SPDX-License-Identifier: MIT
// Batch lines off the page's thread, for the output of `orvalis-cli --batch`:
// the page hands each worker the compiled module once, then for each part
// of a run a Blob and the part: the lines that begin in [start, end). Parts
// may come before the last is done; they are computed in turn. The worker reads its part in slices, computes blocks of
// whole lines, reports its progress between blocks, and hands back each
// block's output: its bytes, its failed lines and where each line ends,
// counted from the block's start (moved, never copied).
//
// The input is read as orvalis-cli reads it, byte for byte, with two
// exceptions for files from spreadsheets: a UTF-8 byte order mark at the
// start is dropped, and Excel's CSV (";" between fields, quotes around some)
// becomes tab-separated lines.
import { instantiate } from './orvalis_core.js';

// The input is read in slices of this many bytes, and its lines computed in
// blocks of about as many, one a slice: large enough that a call costs little, small
// enough for progress to move and for the memory to stay a few times the
// input's size (slices of 4 MiB took a fifth more).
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

addEventListener('message', ({ data }) => {
  if (data.module !== undefined) {
    core = instantiate(data.module);
    return;
  }
  // A part waiting its turn has its first slice read meanwhile.
  const firstSlice = readSlice(data.source, data.start === 0 ? 0 : data.start - 1);
  parts = parts.then(async () => {
    try {
      const done = await run((await core).batchBytes, data, firstSlice);
      postMessage({ done }, done.flatMap(({ output, failed, ends }) => [output.buffer, failed.buffer, ends.buffer]));
    } catch (error) {
      postMessage({ failure: String(error?.message ?? error) });
    }
  });
});

// The slice of `source` from `from` on, as a promise of its bytes.
function readSlice(source, from) {
  return source.slice(from, Math.min(source.size, from + kBlockBytes)).arrayBuffer();
}

// Excel's CSV as tab-separated fields, one piece at a time: ";" outside
// quotes separates fields; a field may be quoted, "" inside the quotes being
// one quote. A line's end ends its fields, a quote left open included: a
// batch line cannot hold a line break, and so each line reads the same
// whichever part of the input it falls in. Every byte it looks at is ASCII,
// so UTF-8 passes unchanged.
class CsvToTabs {
  inQuotes = false;
  atFieldStart = true;
  quoteMayClose = false;

  convert(bytes) {
    const out = new Uint8Array(bytes.length);
    let length = 0;
    for (const byte of bytes) {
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

async function run(batchBytes, { source, start, end, csv: isCsv, mark }, firstSlice) {
  const csv = isCsv ? new CsvToTabs() : null;
  // Whole lines not yet computed, and the piece of a line after them.
  let waiting = [];
  let waitingLength = 0;
  // The blocks' outputs so far.
  const blocks = [];
  const compute = (bytes) => blocks.push(batchBytes(bytes, mark));

  // The first line of the part begins just after the first LF at or after
  // start - 1 (at 0, the text's start); the last one is the one that
  // begins before `end`, read on to its LF.
  let at = start === 0 ? 0 : start - 1;
  let seekingStart = start !== 0;
  let done = false;
  // The next slice is read while this one is computed: a slice of a file
  // comes from the browser's own process, and waiting for each in turn took
  // a third of a worker's time.
  let nextSlice = firstSlice;
  while (!done && at < source.size) {
    const sliceEnd = Math.min(source.size, at + kBlockBytes);
    const sliceStart = at;
    let bytes = new Uint8Array(await (nextSlice ?? readSlice(source, sliceStart)));
    at = sliceEnd;
    // Past the part's end only its last line's rest is wanted: the next
    // slice only when that line goes on beyond this one.
    const lastLineGoesOn = at >= end && bytes.indexOf(kLf, Math.max(0, end - 1 - sliceStart)) === -1;
    nextSlice = at < source.size && (at < end || lastLineGoesOn) ? readSlice(source, at) : null;
    let from = 0;
    if (seekingStart) {
      const lf = bytes.indexOf(kLf);
      // No line begins in the part: the LF that would start one lies at or
      // beyond end - 1, and the next part's lines are not this part's.
      if (lf === -1) {
        if (sliceEnd >= end) break;
        continue;
      }
      seekingStart = false;
      from = lf + 1;
      if (sliceStart + from >= end) break;
    }
    if (sliceStart === 0 && kByteOrderMark.every((byte, k) => bytes[k] === byte)) from = 3;
    // The part ends at the first LF at or after end - 1.
    if (sliceEnd >= end) {
      const lf = bytes.indexOf(kLf, Math.max(from, end - 1 - sliceStart));
      if (lf !== -1) {
        bytes = bytes.subarray(0, lf + 1);
        done = true;
      }
    }
    bytes = bytes.subarray(from);
    if (csv !== null) bytes = csv.convert(bytes);
    waiting.push(bytes);
    waitingLength += bytes.length;
    // Each slice's whole lines are computed as soon as it comes (waiting
    // for a second slice would wait for its read); the rest of a line goes
    // with the next block.
    const lastLf = bytes.lastIndexOf(kLf);
    if (lastLf === -1) continue;
    const rest = bytes.subarray(lastLf + 1);
    waiting[waiting.length - 1] = bytes.subarray(0, lastLf + 1);
    compute(waiting);
    waiting = rest.length > 0 ? [rest] : [];
    waitingLength = rest.length;
    postMessage({ progress: Math.min(at, end) - start });
  }
  if (waitingLength > 0) compute(waiting);
  return blocks;
}

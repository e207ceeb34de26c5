// SPDX-License-Identifier: MIT
// A run's results as the results table holds them, apart from the page: the
// blocks the workers computed, in order, where each block's lines start,
// its failed lines, and the outputs kept of blocks shown. Of a block only
// its counts and its stretch of the input are kept for good; its output
// while its rows are shown.

// The first index of `sorted` whose number is `value` or more (lowerBound),
// or more than `value` (upperBound).
function bound(sorted, value, past) {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (sorted[middle] < value || (past && sorted[middle] === value)) low = middle + 1;
    else high = middle;
  }
  return low;
}
export const lowerBound = (sorted, value) => bound(sorted, value, false);
export const upperBound = (sorted, value) => bound(sorted, value, true);

// A run's blocks ({ start, end, lines, bytes, failed: its failed lines from
// 0, and output and ends where the run kept them }), in order, as its
// results: { source, csv, mark: what the run computed, blocks, firstLines:
// each block's first line, lines, bytes, failures: the failed lines' count,
// outputs: Map of block index to { output, ends: the offset past each
// line's LF }, in the order last shown, computing: Map of block index to
// the promise of its output }. The failed lines stay with their blocks:
// gathered, the hostile million's 700 000 took the page's thread 60 to 70 ms.
export function joinedResults({ source, csv, mark, blocks }) {
  const firstLines = new Float64Array(blocks.length);
  let lines = 0;
  let bytes = 0;
  let failures = 0;
  const outputs = new Map();
  blocks.forEach((block, k) => {
    firstLines[k] = lines;
    lines += block.lines;
    bytes += block.bytes;
    failures += block.failed.length;
    if (block.output !== undefined) outputs.set(k, { output: block.output, ends: block.ends });
  });
  return { source, csv, mark, blocks, firstLines, lines, bytes, failures, outputs, computing: new Map() };
}

// The block that holds a line.
export const blockOf = (results, line) => upperBound(results.firstLines, line) - 1;

// The first failed line at or after `line`, or -1.
export function failureFrom(results, line) {
  const { blocks, firstLines } = results;
  for (let k = Math.max(0, blockOf(results, line)); k < blocks.length; ++k) {
    const { failed } = blocks[k];
    const at = lowerBound(failed, Math.max(0, line - firstLines[k]));
    if (at < failed.length) return failed[at] + firstLines[k];
  }
  return -1;
}

// Keeps block k's output as the one shown last, letting go of the least
// recently shown ones beyond `bytesKept`, but never of a block with rows in
// view (lines `first` to `last`, past the end): each would push the other
// out, and be computed again, in turn.
export function keepOutput(results, k, output, { bytesKept, first, last }) {
  const { outputs, firstLines } = results;
  outputs.delete(k);
  outputs.set(k, output);
  let kept = 0;
  for (const { output: bytes } of outputs.values()) kept += bytes.length;
  const inView = (block) => block === k
    || (firstLines[block] < last && (block + 1 === firstLines.length || firstLines[block + 1] > first));
  for (const [other, { output: bytes }] of outputs) {
    if (kept <= bytesKept) break;
    if (inView(other)) continue;
    outputs.delete(other);
    kept -= bytes.length;
  }
}

// A block's output computed again in parts, as one block's.
export function asOneBlock(parts) {
  if (parts.length === 1) return { output: parts[0].output, ends: parts[0].ends };
  const output = new Uint8Array(parts.reduce((sum, part) => sum + part.output.length, 0));
  const ends = new Uint32Array(parts.reduce((sum, part) => sum + part.ends.length, 0));
  let bytes = 0;
  let lines = 0;
  for (const part of parts) {
    output.set(part.output, bytes);
    for (const end of part.ends) ends[lines++] = end + bytes;
    bytes += part.output.length;
  }
  return { output, ends };
}

const decoder = new TextDecoder('utf-8');

// One output line's fields, from its block's output: the line's bytes split
// at tabs, each decoded and passed through `shorten` (as the error box
// shortens a message). A field longer than twice `bytesShown` is decoded
// only at its two ends, `bytesShown` bytes each: a field of megabytes would
// otherwise be decoded whole for a few characters.
export function lineFields(results, line, { output, ends }, { bytesShown, shorten }) {
  const inBlock = line - results.firstLines[blockOf(results, line)];
  const bytes = output.subarray(inBlock === 0 ? 0 : ends[inBlock - 1], ends[inBlock] - 1);
  const fields = [];
  for (let start = 0; ;) {
    let end = bytes.indexOf(0x09, start);
    if (end === -1) end = bytes.length;
    const field = bytes.subarray(start, end);
    fields.push(shorten(field.length <= 2 * bytesShown
      ? decoder.decode(field)
      : decoder.decode(field.subarray(0, bytesShown)) + decoder.decode(field.subarray(field.length - bytesShown))));
    if (end === bytes.length) return fields;
    start = end + 1;
  }
}

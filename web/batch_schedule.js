// SPDX-License-Identifier: MIT
// How a run's input is shared among the batch's workers. The input is cut
// into parts by bytes, and each worker takes the next part as soon as it is
// done with one, so that a part of costly lines (long numbers, messages)
// holds one worker back while the others go on with the rest. The parts
// fall into one stretch of the input per worker: a worker goes on through
// its own stretch in one stream, and when it is done, takes the last part
// of the stretch with the most parts left.

// Inputs up to this size are one part: more would cost more than they save.
export const kBytesForOnePart = 1 << 20;
// A larger input is cut into a part for each kBytesForOnePart begun (so
// none is below half of it), up to this many parts per worker: enough for
// the last parts to even out the workers' finishing times. A part that goes on from the one before in the same
// stream costs little; a stream of its own costs a part the browser's first
// read of it, and its buffer.
export const kPartsPerWorker = 8;
// Each worker holds this many parts: the one it computes, and the next, its
// stream already open, which it starts without waiting on the page.
export const kPartsHeld = 2;

// The parts of the bytes [start, end) for `workerCount` workers, in order:
// { start, end } each, together the whole range.
export function partsOf(start, end, workerCount) {
  const size = end - start;
  const count = size <= kBytesForOnePart ? 1
    : Math.min(workerCount * kPartsPerWorker, Math.ceil(size / kBytesForOnePart));
  return Array.from({ length: count }, (_, k) => ({
    start: start + Math.floor((size * k) / count),
    end: start + Math.floor((size * (k + 1)) / count),
  }));
}

// Which part each worker is given next, of `partCount` parts shared by
// `workerCount` workers.
export class PartSchedule {
  constructor(partCount, workerCount) {
    // Each worker's parts [next, end) not yet given.
    this.stretches = Array.from({ length: workerCount }, (_, k) => ({
      next: Math.floor((partCount * k) / workerCount),
      end: Math.floor((partCount * (k + 1)) / workerCount),
    }));
    this.lastGiven = Array(workerCount).fill(-2);
  }

  // Worker k's next part: the next of its own stretch, else the last of the
  // stretch with the most parts left; { part, continues: whether it goes on
  // from the part the worker was given before, in the same stream }, or
  // null when every part is given.
  next(k) {
    const own = this.stretches[k];
    let part = -1;
    if (own.next < own.end) {
      part = own.next++;
    } else {
      const most = this.stretches.reduce((a, b) => (b.end - b.next > a.end - a.next ? b : a));
      if (most.next < most.end) part = --most.end;
    }
    if (part === -1) return null;
    const continues = this.lastGiven[k] === part - 1;
    this.lastGiven[k] = part;
    return { part, continues };
  }
}

// SPDX-License-Identifier: MIT
// The batch's workers: made once, each handed the module compiled once, and
// serving every run: one per processor, up to four. A run's input is cut
// into parts by bytes, and each worker takes the next part as soon as it is
// done with one, so that a part of costly lines (long numbers, messages)
// holds one worker back while the others go on with the rest. The parts
// fall into one stretch of the input per worker: a worker goes on through
// its own stretch in one stream, and when it is done, takes the last part
// of the stretch with the most parts left. One worker that fails ends the
// run, and is let go with the rest; the next run makes new ones.

const kMostWorkers = 4;
// Inputs up to this size are one part: more would cost more than they save.
const kBytesForOnePart = 1 << 20;
// A larger input is cut into about this many parts per worker, of at least
// kBytesForOnePart: enough for the last parts to even out the workers'
// finishing times. A part that goes on from the one before in the same
// stream costs little; a stream of its own cost a part of 2 MB a fifth more
// (the browser's first read of it, and its buffer).
const kPartsPerWorker = 8;

let workers = [];
// The run under way: { parts, stretches: each worker's { next, end } parts
// left to hand out, done: the parts done, held: each worker's parts in
// order, lastGiven: each worker's last part, progress, size, outputs,
// request, onProgress, resolve, reject }.
let runUnderWay = null;

function stopWorkers(failure) {
  for (const worker of workers) worker.terminate();
  workers = [];
  if (runUnderWay !== null) {
    const { reject } = runUnderWay;
    runUnderWay = null;
    reject(failure);
  }
}

// Each worker holds this many parts: the one it computes, and the next, its
// stream already open, which it starts without waiting on the page.
const kPartsHeld = 2;

// The next part of the worker's own stretch, else the last of the stretch
// with the most parts left, or -1 when none is left.
function nextPart(k) {
  const own = runUnderWay.stretches[k];
  if (own.next < own.end) return own.next++;
  const most = runUnderWay.stretches.reduce((a, b) => (b.end - b.next > a.end - a.next ? b : a));
  return most.next < most.end ? --most.end : -1;
}

function giveNextPart(worker, k) {
  const part = nextPart(k);
  if (part === -1) return;
  runUnderWay.held[k].push(part);
  // The worker goes on in the stream its last part ended in.
  const continues = runUnderWay.lastGiven[k] === part - 1;
  runUnderWay.lastGiven[k] = part;
  const { start, end } = runUnderWay.parts[part];
  const { outputs } = runUnderWay;
  const blocksWithOutput = outputs === 'all' ? Infinity : outputs === 'first' && part === 0 ? 1 : 0;
  worker.postMessage({ ...runUnderWay.request, start, end, continues, blocksWithOutput });
}

// The workers, made now if there are none.
export function batchWorkers(module) {
  if (workers.length > 0) return workers;
  const count = Math.min(kMostWorkers, Math.max(1, navigator.hardwareConcurrency || 1));
  for (let k = 0; k < count; ++k) {
    const worker = new Worker(new URL('./batch_worker.js', import.meta.url), { type: 'module' });
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      stopWorkers(new Error(String(event.message)));
    });
    worker.addEventListener('message', ({ data }) => {
      if (runUnderWay === null) return;
      // The worker reports on the first of its parts.
      const part = runUnderWay.parts[runUnderWay.held[k][0]];
      if (data.failure !== undefined) {
        stopWorkers(new Error(data.failure));
      } else if (data.progress !== undefined) {
        runUnderWay.progress += data.progress - part.progress;
        part.progress = data.progress;
        runUnderWay.onProgress(runUnderWay.progress / runUnderWay.size);
      } else {
        part.blocks = data.done;
        runUnderWay.held[k].shift();
        runUnderWay.progress += part.end - part.start - part.progress;
        runUnderWay.onProgress(runUnderWay.progress / runUnderWay.size);
        if (++runUnderWay.done === runUnderWay.parts.length) {
          const { parts, resolve } = runUnderWay;
          runUnderWay = null;
          // The streams the workers kept for a next part are let go.
          for (const each of workers) each.postMessage({ release: true });
          resolve(parts.flatMap(({ blocks }) => blocks));
        } else {
          giveNextPart(worker, k);
        }
      }
    });
    worker.postMessage({ module });
    workers.push(worker);
  }
  return workers;
}

// Runs wait for the one before them: a row's block computed again may be
// asked for while a download's blocks are.
let runsBefore = Promise.resolve();
// Counts stopBatch's calls: a run still waiting when it is called never
// starts.
let stops = 0;

// Computes the lines of `source` (a Blob) that begin in [start, end) as
// orvalis-cli would, in the workers: the blocks of lines, in order, each
// { start, end: where its lines lie in `source`, lines, bytes: the output's
// size, failed: its failed lines from 0 } and, for the first block when
// `outputs` is 'first' and for every block when it is 'all', the output
// itself: { output, ends: the offset past each line's LF }. onProgress
// (fraction done) is called as parts advance. Rejected when a worker fails
// or the run is stopped.
export function runBatch({
  module, source, start = 0, end = source.size, csv, mark, outputs = 'none', onProgress = () => {},
}) {
  const stopsBefore = stops;
  const result = runsBefore.then(() => new Promise((resolve, reject) => {
    if (stops !== stopsBefore) {
      reject(new Error('stopped'));
      return;
    }
    const pool = batchWorkers(module);
    const size = end - start;
    const partCount = size <= kBytesForOnePart ? 1
      : Math.min(pool.length * kPartsPerWorker, Math.ceil(size / kBytesForOnePart));
    const parts = [];
    for (let k = 0; k < partCount; ++k) {
      parts.push({
        start: start + Math.floor((size * k) / partCount),
        end: start + Math.floor((size * (k + 1)) / partCount),
        progress: 0,
        blocks: null,
      });
    }
    const stretches = pool.map((_, k) => ({
      next: Math.floor((partCount * k) / pool.length),
      end: Math.floor((partCount * (k + 1)) / pool.length),
    }));
    runUnderWay = {
      parts, stretches, done: 0, progress: 0, size, outputs, request: { source, csv, mark }, onProgress, resolve, reject,
      held: pool.map(() => []), lastGiven: pool.map(() => -2),
    };
    for (let turn = 0; turn < kPartsHeld; ++turn) pool.forEach((worker, k) => giveNextPart(worker, k));
  }));
  runsBefore = result.catch(() => {});
  return result;
}

// Stops the run under way, if any, with its workers, and the runs waiting
// for it.
export function stopBatch() {
  ++stops;
  if (runUnderWay !== null) stopWorkers(new Error('stopped'));
}

// SPDX-License-Identifier: MIT
// The batch's workers: made once, each handed the module compiled once, and
// serving every run: one per processor, up to four. A run's input is cut
// into parts by bytes, and each worker takes the next part as soon as it is
// done with one, so that a part of costly lines (long numbers, messages)
// holds one worker back while the others go on with the rest. One worker
// that fails ends the run, and is let go with the rest; the next run makes
// new ones.

const kMostWorkers = 4;
// Inputs up to this size are one part: more would cost more than they save.
const kBytesForOnePart = 1 << 20;
// A larger input is cut into about this many parts per worker, of at least
// kBytesForOnePart: enough for the last parts to even out the workers'
// finishing times, few enough that each part's overhead is lost in its work.
const kPartsPerWorker = 8;

let workers = [];
// The run under way: { parts, next: the next part to hand out, done: the
// parts done, held: each worker's parts in order, progress, size, request,
// onProgress, resolve, reject }.
let run = null;

function stopWorkers(failure) {
  for (const worker of workers) worker.terminate();
  workers = [];
  if (run !== null) {
    const { reject } = run;
    run = null;
    reject(failure);
  }
}

// Each worker holds this many parts: the one it computes, and the next, its
// stream already open, which it starts without waiting on the page.
const kPartsHeld = 2;

function giveNextPart(worker, k) {
  const part = run.next++;
  if (part >= run.parts.length) return;
  run.held[k].push(part);
  worker.postMessage({ ...run.request, start: run.parts[part].start, end: run.parts[part].end });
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
      if (run === null) return;
      // The worker reports on the first of its parts.
      const part = run.parts[run.held[k][0]];
      if (data.failure !== undefined) {
        stopWorkers(new Error(data.failure));
      } else if (data.progress !== undefined) {
        run.progress += data.progress - part.progress;
        part.progress = data.progress;
        run.onProgress(run.progress / run.size);
      } else {
        part.blocks = data.done;
        run.held[k].shift();
        run.progress += part.end - part.start - part.progress;
        run.onProgress(run.progress / run.size);
        if (++run.done === run.parts.length) {
          const { parts, resolve } = run;
          run = null;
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

// Computes the lines of `source` (a Blob) as orvalis-cli would, in the
// workers: the output's blocks, in order, each { output, ends, failed }.
// onProgress(fraction done) is called as parts advance. Rejected when a
// worker fails or the run is stopped.
export function runBatch({ module, source, csv, mark, onProgress }) {
  const pool = batchWorkers(module);
  const partCount = source.size <= kBytesForOnePart ? 1
    : Math.min(pool.length * kPartsPerWorker, Math.ceil(source.size / kBytesForOnePart));
  const parts = [];
  for (let k = 0; k < partCount; ++k) {
    parts.push({
      start: Math.floor((source.size * k) / partCount),
      end: Math.floor((source.size * (k + 1)) / partCount),
      progress: 0,
      blocks: null,
    });
  }
  return new Promise((resolve, reject) => {
    run = {
      parts, next: 0, done: 0, progress: 0, size: source.size, held: pool.map(() => []),
      request: { source, csv, mark }, onProgress, resolve, reject,
    };
    for (let turn = 0; turn < kPartsHeld; ++turn) pool.forEach((worker, k) => giveNextPart(worker, k));
  });
}

// Stops the run under way, if any, with its workers.
export function stopBatch() {
  if (run !== null) stopWorkers(new Error('stopped'));
}

// SPDX-License-Identifier: MIT
// The batch's workers: made once, each handed the module compiled once, and
// serving every run: one per processor, up to four. Which worker computes
// which part of a run's input is batch_schedule.js's. One worker that fails
// ends the run, and is let go with the rest; the next run makes new ones.
import { PartSchedule, kPartsHeld, partsOf } from './batch_schedule.js';

const kMostWorkers = 4;

// The page's pool of workers: { start(module), run(request), stop() }.
export function batchWorkers() {
  let workers = [];
  // The run under way: { parts, each with its progress and blocks;
  // schedule; done: the parts done; held: each worker's parts in order;
  // progress, size, outputs, request, onProgress, resolve, reject }.
  let runUnderWay = null;
  // Runs wait for the one before them: a row's block computed again may be
  // asked for while a download's blocks are.
  let runsBefore = Promise.resolve();
  // Counts stop's calls: a run still waiting when it is called never starts.
  let stops = 0;

  function stopWorkers(failure) {
    for (const worker of workers) worker.terminate();
    workers = [];
    if (runUnderWay !== null) {
      const { reject } = runUnderWay;
      runUnderWay = null;
      reject(failure);
    }
  }

  function giveNextPart(worker, k) {
    const next = runUnderWay.schedule.next(k);
    if (next === null) return;
    const { part, continues } = next;
    runUnderWay.held[k].push(part);
    const { start, end } = runUnderWay.parts[part];
    const { outputs } = runUnderWay;
    const blocksWithOutput = outputs === 'all' ? Infinity : outputs === 'first' && part === 0 ? 1 : 0;
    worker.postMessage({ ...runUnderWay.request, start, end, continues, blocksWithOutput });
  }

  function onMessage(worker, k, data) {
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
  }

  // The workers, made now if there are none.
  function start(module) {
    if (workers.length > 0) return workers;
    const count = Math.min(kMostWorkers, Math.max(1, navigator.hardwareConcurrency || 1));
    for (let k = 0; k < count; ++k) {
      const worker = new Worker(new URL('./batch_worker.js', import.meta.url), { type: 'module' });
      worker.addEventListener('error', (event) => {
        event.preventDefault();
        stopWorkers(new Error(String(event.message)));
      });
      worker.addEventListener('message', ({ data }) => onMessage(worker, k, data));
      worker.postMessage({ module });
      workers.push(worker);
    }
    return workers;
  }

  // Computes the lines of `source` (a Blob) that begin in [start, end) as
  // orvalis-cli would, in the workers: the blocks of lines, in order, each
  // { start, end: where its lines lie in `source`, lines, bytes: the
  // output's size, failed: its failed lines from 0 } and, for the first
  // block when `outputs` is 'first' and for every block when it is 'all',
  // the output itself: { output, ends: the offset past each line's LF }.
  // onProgress (fraction done) is called as parts advance. Rejected when a
  // worker fails or the run is stopped.
  function run({
    module, source, start: from = 0, end = source.size, csv, mark, outputs = 'none', onProgress = () => {},
  }) {
    const stopsBefore = stops;
    const result = runsBefore.then(() => new Promise((resolve, reject) => {
      if (stops !== stopsBefore) {
        reject(new Error('stopped'));
        return;
      }
      const pool = start(module);
      const parts = partsOf(from, end, pool.length).map((part) => ({ ...part, progress: 0, blocks: null }));
      runUnderWay = {
        parts, schedule: new PartSchedule(parts.length, pool.length), done: 0, progress: 0, size: end - from,
        outputs, request: { source, csv, mark }, onProgress, resolve, reject, held: pool.map(() => []),
      };
      for (let turn = 0; turn < kPartsHeld; ++turn) pool.forEach((worker, k) => giveNextPart(worker, k));
    }));
    runsBefore = result.catch(() => {});
    return result;
  }

  // Stops the run under way, if any, with its workers, and the runs waiting
  // for it.
  function stop() {
    ++stops;
    if (runUnderWay !== null) stopWorkers(new Error('stopped'));
  }

  return { start, run, stop };
}

// SPDX-License-Identifier: MIT
// The batch section's run: "Spočítat vše" computes the input in the
// workers, with its progress, and shows the results; "Vymazat" stops a run
// under way and empties the section.
import { isCsv, setUpBatchInput } from './batch_input.js';
import { batchWorkers } from './batch_workers.js';
import { setUpResultsTable } from './results_table.js';
import { $ } from './dom.js';

const kProgressMs = 100;

// On the core's loader (core_loading.js).
export function setUpBatchSection(core) {
  const runButton = $('batch-run');
  const status = $('batch-status');
  const progress = $('batch-progress');
  // Each run's number: a run that a later one or "Vymazat" overtook shows
  // nothing.
  let runs = 0;

  const say = (text) => { status.textContent = text; };
  // The section ready for the next run, saying `text`.
  const done = (text) => {
    progress.hidden = true;
    runButton.disabled = false;
    say(text);
  };

  const workers = batchWorkers();
  // The workers start while the user reaches for "Spočítat vše".
  const batchInput = setUpBatchInput(() => core.orvalis().then(({ module }) => workers.start(module)));
  const table = setUpResultsTable(core, workers, say);

  runButton.addEventListener('click', async () => {
    const { decimalMark, module } = await core.orvalis();
    const input = batchInput.input();
    if (input.source.size === 0) {
      done('Nejsou zadány žádné řádky.');
      return;
    }
    table.show(null);
    runButton.disabled = true;
    say('');
    progress.hidden = false;
    progress.value = 0;
    let progressShownAt = -Infinity;
    const id = ++runs;
    const csv = await isCsv(input);
    if (id !== runs) return;
    const request = { source: input.source, csv, mark: decimalMark() };
    let blocks;
    try {
      // The first block's rows are shown first: its output comes with it.
      blocks = await workers.run({
        module, ...request, outputs: 'first',
        onProgress: (fraction) => {
          // A frame for each block's progress took the page's and the
          // compositor's threads a few milliseconds each, beside the
          // workers: the bar moves at most every kProgressMs.
          const now = performance.now();
          if (now - progressShownAt < kProgressMs) return;
          progressShownAt = now;
          progress.value = fraction;
        },
      });
    } catch {
      if (id === runs) done('Výpočet selhal; zkuste to znovu.');
      return;
    }
    if (id === runs) done(table.show({ ...request, blocks }));
  });

  $('batch-clear').addEventListener('click', () => {
    ++runs;
    workers.stop();
    batchInput.clear();
    table.show(null);
    done('');
  });
}

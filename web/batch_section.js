// SPDX-License-Identifier: MIT
// The batch section's run: "Spočítat vše" computes the input in the
// workers, with its progress, and shows the results; "Vymazat" stops a run
// under way and empties the section.
import { batchInput, clearBatchInput, isCsv, setUpBatchInput } from './batch_input.js';
import { batchWorkers, runBatch, stopBatch } from './batch_workers.js';
import { orvalis } from './core_loading.js';
import { setUpResultsTable, showResults } from './results_table.js';
import { $ } from './dom.js';

// The section's button, status and progress bar, set up by setUpBatchSection.
let runButton = null;
let status = null;
let progress = null;
const kProgressMs = 100;

// Each run's number: a run that a later one or "Vymazat" overtook shows
// nothing.
let runs = 0;

function say(text) {
  status.textContent = text;
}

// The section ready for the next run, saying `text`.
function done(text) {
  progress.hidden = true;
  runButton.disabled = false;
  say(text);
}

export function setUpBatchSection() {
  runButton = $('batch-run');
  status = $('batch-status');
  progress = $('batch-progress');
  // The workers start while the user reaches for "Spočítat vše".
  setUpBatchInput(() => orvalis().then(({ module }) => batchWorkers(module)));
  setUpResultsTable(say);

  runButton.addEventListener('click', async () => {
    const { decimalMark, module } = await orvalis();
    const input = batchInput();
    if (input.source.size === 0) {
      done('Nejsou zadány žádné řádky.');
      return;
    }
    showResults(null);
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
      blocks = await runBatch({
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
    if (id === runs) done(showResults({ ...request, blocks }));
  });

  $('batch-clear').addEventListener('click', () => {
    ++runs;
    stopBatch();
    clearBatchInput();
    showResults(null);
    done('');
  });
}

// SPDX-License-Identifier: MIT
// A run's results as a table that makes only the rows in view, with the
// way to the next failed line, the download and the copy. The results are
// the output as orvalis-cli writes it, in the blocks the workers computed it
// in, held as run_results.js holds them: of a block, what it counts and
// where its lines lie in the input; its output only while its rows are in
// view (the first block's from the run itself). Kept whole, the output of a
// million lines took the run longer than computing it: its first touch of
// that much fresh memory.
import { announce } from './announcer.js';
import { czechNumber } from './czech_numbers.js';
import * as runResults from './run_results.js';
import { VirtualRows } from './virtual_rows.js';
import { $ } from './dom.js';

const kFirstFailuresListed = 5;
// Blocks' outputs are let go, the least recently shown first, beyond this
// many bytes (never those of rows in view).
const kOutputBytesKept = 32 << 20;
const decoder = new TextDecoder('utf-8');

// The batch section's table, on the core's loader (core_loading.js) and
// the section's workers (batch_workers.js): { show(run) }. say(text) tells
// the user what the download or the copy did.
export function setUpResultsTable(core, workers, say) {
  const view = $('batch-results');
  const nextFailure = $('batch-next-failure');
  const failedToCompute = 'Výpočet selhal; zkuste to znovu.';
  // The results shown (joinedResults), or null.
  let results = null;
  // The failed line last brought into view, or -1.
  let failureShown = -1;

  const rows = new VirtualRows(view, $('batch-rows'), makeRow);

  // Of the results shown: the first failed line at or after `line`, or -1;
  // the block that holds a line.
  const failureFrom = (line) => runResults.failureFrom(results, line);
  const blockOf = (line) => runResults.blockOf(results, line);

  // Block k's output: kept, or computed again from the input.
  function blockOutput(k) {
    const shown = results;
    const kept = shown.outputs.get(k);
    if (kept !== undefined) return Promise.resolve(kept);
    if (!shown.computing.has(k)) {
      const { source, csv, mark, blocks } = shown;
      shown.computing.set(k, core.orvalis().then(({ module }) =>
        workers.run({ module, source, start: blocks[k].start, end: blocks[k].end, csv, mark, outputs: 'all' }))
        .then((computed) => {
          const output = runResults.asOneBlock(computed);
          if (results === shown) {
            runResults.keepOutput(shown, k, output, { bytesKept: kOutputBytesKept, ...rows.made() });
          }
          return output;
        })
        .finally(() => shown.computing.delete(k)));
    }
    return shown.computing.get(k);
  }

  // A line's fields, each shortened as the error box shortens a message.
  // There are results only once the core is loaded.
  function lineFields(line, output) {
    const { errorBox, longestShownMessage } = core.loaded();
    return runResults.lineFields(results, line, output,
      { bytesShown: 4 * longestShownMessage, shorten: (text) => errorBox(text).shown });
  }

  // A line's fields once its block's output is there.
  async function computedLineFields(line) {
    return lineFields(line, await blockOutput(blockOf(line)));
  }

  // Every block's output, in order: kept, or the whole input computed again.
  async function allOutputs() {
    const shown = results;
    if (shown.outputs.size === shown.blocks.length) return shown.blocks.map((_, k) => shown.outputs.get(k).output);
    const { module } = await core.orvalis();
    const { source, csv, mark } = shown;
    return (await workers.run({ module, source, csv, mark, outputs: 'all' })).map(({ output }) => output);
  }

  // A row whose block is not computed yet shows its number, and its fields
  // once the block is there.
  function makeRow(line) {
    const row = document.createElement('div');
    row.className = 'result-row';
    row.role = 'row';
    row.ariaRowIndex = String(line + 2);
    if (failureFrom(line) === line) row.classList.add('failed');
    if (line === failureShown) row.classList.add('shown');
    const k = blockOf(line);
    const output = results.outputs.get(k);
    if (output === undefined) {
      row.ariaBusy = 'true';
      // The rows are made again once, when the block is there.
      if (!results.computing.has(k)) {
        const shown = results;
        blockOutput(k).then(() => { if (results === shown) rows.render(); }, () => { if (results === shown) say(failedToCompute); });
      }
    }
    const fields = output === undefined ? ['', '', '', '', ''] : lineFields(line, output);
    for (const text of [czechNumber.format(line + 1), ...fields]) {
      const cell = document.createElement('span');
      cell.role = 'cell';
      cell.textContent = text;
      row.append(cell);
    }
    // Every output line has its five fields; the message is English, and
    // when wider than its column, the pointer shows it whole.
    const message = row.children[5];
    message.lang = 'en';
    if (message.textContent !== '') message.title = message.textContent;
    return row;
  }

  // Shows a run's results (or none, for null): { source, csv, mark, blocks
  // as the workers' run gives them }, and says what they hold: the line
  // count, the failed lines' count and the first of them.
  function show(run) {
    results = run === null ? null : runResults.joinedResults(run);
    failureShown = -1;
    rows.clear();
    view.hidden = results === null;
    nextFailure.hidden = results === null || results.failures === 0;
    if (results === null) return '';
    const { lines, failures } = results;
    view.ariaRowCount = String(lines + 1);
    rows.show(lines, view.querySelector('.result-row').offsetHeight);
    let summary = `Spočteno řádků: ${czechNumber.format(lines)}, z toho chybných: ${czechNumber.format(failures)}.`;
    if (failures > 0) {
      const listed = [];
      for (let line = failureFrom(0); line !== -1 && listed.length < kFirstFailuresListed; line = failureFrom(line + 1)) {
        listed.push(czechNumber.format(line + 1));
      }
      const more = failures > kFirstFailuresListed ? ' a další' : '';
      summary += ` ${failures === 1 ? 'Chybný řádek' : 'Chybné řádky'}: ${listed.join(', ')}${more}.`;
    }
    return summary;
  }


  // Brings the next failed line after the one shown last to the table's
  // top, and says its message.
  nextFailure.addEventListener('click', async () => {
    const after = failureFrom(failureShown + 1);
    const line = after !== -1 ? after : failureFrom(0);
    failureShown = line;
    rows.scrollTo(line);
    let message;
    try {
      message = (await computedLineFields(line))[4];
    } catch {
      return;
    }
    if (failureShown === line) announce(`Řádek ${czechNumber.format(line + 1)}: ${message}`);
  });

  // The outputs for the download or the copy, or null (said) when there are none.
  async function outputsFor(noneYet) {
    if (results === null || results.bytes === 0) {
      say(noneYet);
      return null;
    }
    try {
      return await allOutputs();
    } catch {
      say(failedToCompute);
      return null;
    }
  }

  $('batch-download').addEventListener('click', async () => {
    const outputs = await outputsFor('Zatím nejsou žádné výsledky ke stažení.');
    if (outputs === null) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(outputs, { type: 'text/tab-separated-values' }));
    link.download = 'orvalis.tsv';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });

  $('batch-copy').addEventListener('click', async () => {
    const outputs = await outputsFor('Zatím nejsou žádné výsledky ke zkopírování.');
    if (outputs === null) return;
    try {
      await navigator.clipboard.writeText(outputs.map((output) => decoder.decode(output)).join(''));
      say('Výsledky jsou ve schránce.');
    } catch {
      say('Výsledky se nepodařilo zkopírovat do schránky.');
    }
  });

  return { show };
}

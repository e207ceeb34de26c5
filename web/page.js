// SPDX-License-Identifier: MIT
// The page: the window's three boxes and buttons, its error box, and the
// batch section, on the calculator's own core (orvalis.js).

import { LongTextBox } from './long_text_box.js';

// The core loads while the page sets itself up; the page takes the focus and
// the keys at once, and a click computes once the core is there.
const orvalis = import('./orvalis.js');
let core = null;
orvalis.then((module) => {
  core = module;
  // When the first computation became possible, from the navigation's start.
  document.documentElement.dataset.readyAt = performance.now().toFixed(1);
  document.documentElement.dataset.core = 'ready';
}, (error) => {
  // The module could not be loaded or compiled (a server that sends
  // orvalis.wasm with another type than application/wasm, a browser without
  // WebAssembly): the page says so, where otherwise every button would be
  // dead and the reason in the console alone.
  document.getElementById('load-failure-reason').textContent = String(error?.message ?? error);
  document.getElementById('load-failure').hidden = false;
});

const $ = (id) => document.getElementById(id);
const [edit1, edit2, edit3] = [$('Edit1'), $('Edit2'), $('Edit3')];
const errorBox = $('error-box');
// Each box's whole text, however long (see long_text_box.js).
const texts = new Map([edit1, edit2, edit3].map((box) => [box, new LongTextBox(box)]));

// --- Views that lay out only the rows in view. ------------------------------------

// A scrolled `view` whose `body` holds `count` rows of equal height; only
// the rows in view (and a few beside) are made, by makeRow(k), so that a
// million rows cost what twenty do.
class VirtualRows {
  #view;
  #body;
  #makeRow;
  #count = 0;
  #rowHeight = 1;
  #pending = false;

  constructor(view, body, makeRow) {
    this.#view = view;
    this.#body = body;
    this.#makeRow = makeRow;
    view.addEventListener('scroll', () => {
      if (this.#pending) return;
      this.#pending = true;
      requestAnimationFrame(() => {
        this.#pending = false;
        this.render();
      });
    });
  }

  show(count, rowHeight) {
    this.#count = count;
    this.#rowHeight = rowHeight;
    this.#body.style.height = `${count * rowHeight}px`;
    this.#view.scrollTop = 0;
    this.render();
  }

  scrollTo(row) {
    this.#view.scrollTop = row * this.#rowHeight;
    this.render();
  }

  render() {
    const first = Math.max(0, Math.floor(this.#view.scrollTop / this.#rowHeight) - 2);
    const last = Math.min(this.#count, first + Math.ceil(this.#view.clientHeight / this.#rowHeight) + 4);
    const rows = [];
    for (let k = first; k < last; ++k) {
      const row = this.#makeRow(k);
      row.style.top = `${k * this.#rowHeight}px`;
      rows.push(row);
    }
    this.#body.replaceChildren(...rows);
  }
}

// --- The error box. ---------------------------------------------------------------

const { longest, head, tail, omission, rowLength } = errorBox.dataset;

// The beginning and the end of a long text, never half a character.
function shortened(text) {
  if (text.length <= Number(longest)) return text;
  let headEnd = Number(head);
  let tailStart = text.length - Number(tail);
  if ((text.charCodeAt(headEnd - 1) & 0xfc00) === 0xd800) --headEnd;
  if ((text.charCodeAt(tailStart) & 0xfc00) === 0xdc00) ++tailStart;
  return text.slice(0, headEnd) + omission + text.slice(tailStart);
}

// The whole of a long message, in rows of rowLength characters; a row that
// would end on the first half of a character made of two ends before it.
let wholeMessage = '';
let rowStarts = [];
function rowStartsOf(text, length) {
  const starts = [];
  for (let start = 0; start < text.length;) {
    starts.push(start);
    let end = Math.min(text.length, start + length);
    if (end < text.length && (text.charCodeAt(end - 1) & 0xfc00) === 0xd800) --end;
    start = end;
  }
  starts.push(text.length);
  return starts;
}
const details = $('error-details');
const detailRows = new VirtualRows($('error-whole'), $('error-whole-rows'), (k) => {
  const row = document.createElement('div');
  row.className = 'detail-row';
  row.textContent = wholeMessage.slice(rowStarts[k], rowStarts[k + 1]);
  return row;
});
details.addEventListener('toggle', () => {
  if (!details.open) return;
  rowStarts = rowStartsOf(wholeMessage, Number(rowLength));
  const probe = document.createElement('div');
  probe.className = 'detail-row';
  probe.textContent = 'M';
  $('error-whole-rows').replaceChildren(probe);
  detailRows.show(rowStarts.length - 1, probe.offsetHeight);
});

// The error box: the message as text (its beginning and end when long, the
// whole behind "Podrobnosti"), one OK button; Enter or Escape closes it, and
// the focus goes back to the button that was pressed.
function reportError(message, pressed) {
  wholeMessage = message;
  $('error-message').textContent = shortened(message);
  details.open = false;
  details.hidden = message.length <= Number(longest);
  errorBox.addEventListener('close', () => {
    wholeMessage = '';
    rowStarts = [];
    $('error-whole-rows').replaceChildren();
    pressed.focus();
  }, { once: true });
  errorBox.showModal();
  $('error-ok').focus();
}
$('error-ok').addEventListener('click', () => errorBox.close());

// --- The calculator. ---------------------------------------------------------

// Each button computes its box's quantity from the other two, in the order
// its formula reads them. A failure changes no box. A result replaces the
// box's whole text, unless it is that text already: then caret and
// selection stay as they are.
const buttons = [
  { button: $('Button1'), op: 'v', target: edit1, sources: [edit2, edit3] },
  { button: $('Button2'), op: 'q', target: edit2, sources: [edit1, edit3] },
  { button: $('Button3'), op: 'dt', target: edit3, sources: [edit2, edit1] },
];
const announcement = $('announcement');
for (const { button, op, target, sources } of buttons) {
  button.addEventListener('click', async () => {
    const { compute, decimalMark } = await orvalis;
    const [first, second] = sources.map((box) => texts.get(box).value);
    const { result, message } = compute(op, first, second, decimalMark());
    if (message !== '') {
      reportError(message, button);
    } else {
      texts.get(target).value = result;
      // Heard, as the box's name and the result: "V [m3/hod] 4,30004777830865".
      announcement.textContent = `${target.getAttribute('aria-label')} ${result}`;
    }
  });
}

const boxes = [edit1, edit2, edit3];
for (const box of boxes) {
  // Reached by the keyboard, a box has its whole text selected; a click puts
  // the caret where it points.
  let byPointer = false;
  box.addEventListener('pointerdown', () => { byPointer = true; });
  box.addEventListener('focus', () => {
    if (!byPointer) texts.get(box).selectAll();
    byPointer = false;
  });
  // The keypad's decimal key types the decimal mark, whatever character the
  // keyboard layout gives it.
  box.addEventListener('keydown', (event) => {
    if (event.code === 'NumpadDecimal' && core !== null && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      texts.get(box).insert(core.decimalMark());
    }
  });
}

// Arrow keys on a button move the focus along the tab order.
const tabOrder = [...boxes, ...buttons.map(({ button }) => button)];
for (const { button } of buttons) {
  button.addEventListener('keydown', (event) => {
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const next = tabOrder[(tabOrder.indexOf(button) + step + tabOrder.length) % tabOrder.length];
    next.focus();
  });
}

// The first box has the focus, its "0" selected so typing replaces it.
edit1.focus();
texts.get(edit1).selectAll();

// --- Many lines at once. -------------------------------------------------------

const batchInput = $('batch-input');
const batchSource = $('batch-source');
const batchRun = $('batch-run');
const batchStatus = $('batch-status');
const progress = $('batch-progress');
const resultsView = $('batch-results');
const rowsView = $('batch-rows');
const nextFailure = $('batch-next-failure');

// Typed and small pasted texts stay in the text box; a larger paste, a
// dropped text or a file is held aside (a Blob) and only described, since
// a text box with megabytes in it answers each key in seconds.
const kLongestTextInBox = 100_000;
let heldInput = null; // { source: Blob, name }
// The last run's output, as orvalis-cli writes it, in the blocks the
// workers computed it in (never joined: a copy would double the memory):
// { blocks: [{ output: bytes, ends: the offset past each line's LF }],
//   firstLines: each block's first line, lines, bytes,
//   failed: the failed lines' numbers from 0 }.
let results = null;

const count = new Intl.NumberFormat('cs-CZ');
const decoder = new TextDecoder('utf-8');

function hold(source, name, description) {
  heldInput = { source, name };
  batchInput.value = '';
  batchInput.hidden = true;
  batchSource.textContent = description;
  batchSource.hidden = false;
  // The workers start while the user reaches for "Spočítat vše".
  orvalis.then(({ module }) => batchWorkers(module));
}

function linesIn(text) {
  let lines = 0;
  for (let lf = text.indexOf('\n'); lf !== -1; lf = text.indexOf('\n', lf + 1)) ++lines;
  return text.length > 0 && !text.endsWith('\n') ? lines + 1 : lines;
}

function holdText(text) {
  // The count after its noun ("řádků: 1") reads right for any number.
  hold(new Blob([text]), '', `Vložený text – řádků: ${count.format(linesIn(text))}, znaků: ${count.format(text.length)}.`);
}

function holdFile(file) {
  hold(file, file.name, `Soubor ${file.name} – bajtů: ${count.format(file.size)}.`);
}

batchInput.addEventListener('paste', (event) => {
  const text = event.clipboardData.getData('text/plain');
  if (text.length + batchInput.value.length <= kLongestTextInBox) return;
  event.preventDefault();
  const { value, selectionStart, selectionEnd } = batchInput;
  holdText(value.slice(0, selectionStart) + text + value.slice(selectionEnd));
});

$('batch-open').addEventListener('click', () => $('batch-file').click());
$('batch-file').addEventListener('change', ({ target }) => {
  if (target.files.length > 0) holdFile(target.files[0]);
  target.value = '';
});

// A file, or a long text, dropped anywhere on the section's input.
const dropZone = $('batch-drop');
dropZone.addEventListener('dragover', (event) => {
  event.preventDefault();
  dropZone.classList.add('dragging');
});
dropZone.addEventListener('dragleave', () => dropZone.classList.remove('dragging'));
dropZone.addEventListener('drop', (event) => {
  dropZone.classList.remove('dragging');
  const { files } = event.dataTransfer;
  if (files.length > 0) {
    event.preventDefault();
    holdFile(files[0]);
    return;
  }
  const text = event.dataTransfer.getData('text/plain');
  if (text.length + batchInput.value.length > kLongestTextInBox) {
    event.preventDefault();
    holdText(text);
  }
});

// The section ready for the next run, saying `status`.
function batchDone(status) {
  progress.hidden = true;
  batchRun.disabled = false;
  batchStatus.textContent = status;
}

// The workers are made once, each handed the module compiled once, and
// serve every run: one per processor, up to four, each computing the lines
// of one part of the input. One that fails is let go with the rest, and
// the next run makes new ones.
const kMostWorkers = 4;
// Inputs up to this size go to one worker: more would cost more than they
// save.
const kBytesForOneWorker = 1 << 20;
let workers = [];
let run = null; // the run under way: { parts, progress, size }
let runs = 0;

function stopWorkers() {
  for (const worker of workers) worker.terminate();
  workers = [];
  run = null;
}

function batchWorkers(module) {
  if (workers.length > 0) return workers;
  const count = Math.min(kMostWorkers, Math.max(1, navigator.hardwareConcurrency || 1));
  for (let k = 0; k < count; ++k) {
    const worker = new Worker(new URL('./batch_worker.js', import.meta.url), { type: 'module' });
    const failed = () => {
      stopWorkers();
      batchDone('Výpočet selhal; zkuste to znovu.');
    };
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      failed();
    });
    worker.addEventListener('message', ({ data }) => {
      if (run === null) return;
      if (data.failure !== undefined) {
        failed();
      } else if (data.progress !== undefined) {
        run.progress[k] = data.progress;
        progress.value = run.progress.reduce((a, b) => a + b, 0) / run.size;
      } else {
        run.parts[k] = data.done;
        if (run.parts.every((part) => part !== undefined)) {
          const { parts } = run;
          run = null;
          showResults(joined(parts));
        }
      }
    });
    worker.postMessage({ module });
    workers.push(worker);
  }
  return workers;
}

// The parts' blocks, in order, as one run's results.
function joined(parts) {
  const blocks = parts.flat();
  const firstLines = new Float64Array(blocks.length);
  let lines = 0;
  let bytes = 0;
  let failures = 0;
  blocks.forEach((block, k) => {
    firstLines[k] = lines;
    lines += block.ends.length;
    bytes += block.output.length;
    failures += block.failed.length;
  });
  const failed = new Uint32Array(failures);
  failures = 0;
  blocks.forEach((block, k) => {
    for (const line of block.failed) failed[failures++] = line + firstLines[k];
  });
  return { blocks, firstLines, lines, bytes, failed };
}

// Excel's CSV, by the file's name, or by a first line with ";" and no tab.
async function isCsv(source, name) {
  if (/\.csv$/i.test(name)) return true;
  const start = new Uint8Array(await source.slice(0, 4096).arrayBuffer());
  let end = start.indexOf(0x0a);
  if (end === -1) end = start.length;
  const firstLine = start.subarray(0, end);
  return !firstLine.includes(0x09) && firstLine.includes(0x3b);
}

batchRun.addEventListener('click', async () => {
  const { decimalMark, module } = await orvalis;
  const source = heldInput?.source ?? new Blob([batchInput.value]);
  const name = heldInput?.name ?? '';
  if (source.size === 0) {
    batchDone('Nejsou zadány žádné řádky.');
    return;
  }
  showResults(null);
  batchRun.disabled = true;
  batchStatus.textContent = '';
  progress.hidden = false;
  progress.value = 0;
  const id = ++runs;
  const csv = await isCsv(source, name);
  if (id !== runs) return;
  const pool = batchWorkers(module).slice(0, source.size <= kBytesForOneWorker ? 1 : undefined);
  run = { parts: pool.map(() => undefined), progress: pool.map(() => 0), size: source.size };
  pool.forEach((worker, k) => {
    const start = Math.floor((source.size * k) / pool.length);
    const end = Math.floor((source.size * (k + 1)) / pool.length);
    worker.postMessage({ source, start, end, csv, mark: decimalMark() });
  });
});

$('batch-clear').addEventListener('click', () => {
  // A run under way stops with its workers.
  ++runs;
  if (run !== null) stopWorkers();
  heldInput = null;
  batchInput.value = '';
  batchInput.hidden = false;
  batchSource.hidden = true;
  showResults(null);
  batchDone('');
  batchInput.focus();
});

// --- The results, as a table that shows only the rows in view. -------------------

const kFirstFailuresListed = 5;
let failureShown = -1;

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
const lowerBound = (sorted, value) => bound(sorted, value, false);
const upperBound = (sorted, value) => bound(sorted, value, true);

// One output line's fields: the line's bytes split at tabs, each decoded
// and, when long, shortened as the error box shortens a message. A field of
// megabytes is decoded only at its two ends.
function lineFields(line) {
  const k = upperBound(results.firstLines, line) - 1;
  const { output, ends } = results.blocks[k];
  const inBlock = line - results.firstLines[k];
  const bytes = output.subarray(inBlock === 0 ? 0 : ends[inBlock - 1], ends[inBlock] - 1);
  const bytesShown = 4 * Number(longest);
  const fields = [];
  for (let start = 0; ;) {
    let end = bytes.indexOf(0x09, start);
    if (end === -1) end = bytes.length;
    const field = bytes.subarray(start, end);
    fields.push(shortened(field.length <= 2 * bytesShown
      ? decoder.decode(field)
      : decoder.decode(field.subarray(0, bytesShown)) + decoder.decode(field.subarray(field.length - bytesShown))));
    if (end === bytes.length) return fields;
    start = end + 1;
  }
}

const resultRows = new VirtualRows(resultsView, rowsView, (line) => {
  const row = document.createElement('div');
  row.className = 'result-row';
  row.role = 'row';
  row.ariaRowIndex = String(line + 2);
  if (results.failed[lowerBound(results.failed, line)] === line) row.classList.add('failed');
  if (line === failureShown) row.classList.add('shown');
  for (const text of [count.format(line + 1), ...lineFields(line)]) {
    const cell = document.createElement('span');
    cell.role = 'cell';
    cell.textContent = text;
    row.append(cell);
  }
  // Every output line has its five fields; the message is English.
  row.children[5].lang = 'en';
  return row;
});

// Shows a run's results (or none): the line count, the failed lines' count
// and the first of them, and the table.
function showResults(done) {
  results = done;
  failureShown = -1;
  rowsView.replaceChildren();
  resultsView.hidden = done === null;
  nextFailure.hidden = done === null || done.failed.length === 0;
  if (done === null) return;
  const { lines } = done;
  resultsView.ariaRowCount = String(lines + 1);
  resultRows.show(lines, resultsView.querySelector('.result-row').offsetHeight);
  const { failed } = done;
  let status = `Spočteno řádků: ${count.format(lines)}, z toho chybných: ${count.format(failed.length)}.`;
  if (failed.length > 0) {
    const listed = [...failed.subarray(0, kFirstFailuresListed)].map((line) => count.format(line + 1));
    const more = failed.length > kFirstFailuresListed ? ' a další' : '';
    status += ` ${failed.length === 1 ? 'Chybný řádek' : 'Chybné řádky'}: ${listed.join(', ')}${more}.`;
  }
  batchDone(status);
}

// Brings the next failed line after the one shown last to the table's top,
// and says its message.
nextFailure.addEventListener('click', () => {
  const { failed } = results;
  const k = lowerBound(failed, failureShown + 1);
  failureShown = failed[k < failed.length ? k : 0];
  resultRows.scrollTo(failureShown);
  announcement.textContent = `Řádek ${count.format(failureShown + 1)}: ${lineFields(failureShown)[4]}`;
});

$('batch-download').addEventListener('click', () => {
  if (results === null || results.bytes === 0) {
    batchStatus.textContent = 'Zatím nejsou žádné výsledky ke stažení.';
    return;
  }
  const link = document.createElement('a');
  const outputs = results.blocks.map(({ output }) => output);
  link.href = URL.createObjectURL(new Blob(outputs, { type: 'text/tab-separated-values' }));
  link.download = 'orvalis.tsv';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

$('batch-copy').addEventListener('click', async () => {
  if (results === null || results.bytes === 0) {
    batchStatus.textContent = 'Zatím nejsou žádné výsledky ke zkopírování.';
    return;
  }
  try {
    await navigator.clipboard.writeText(results.blocks.map(({ output }) => decoder.decode(output)).join(''));
    batchStatus.textContent = 'Výsledky jsou ve schránce.';
  } catch {
    batchStatus.textContent = 'Výsledky se nepodařilo zkopírovat do schránky.';
  }
});

// --- Offline, and updates as a whole. ---------------------------------------------

// A new version installs beside the running one and waits; the page says so,
// and on the user's word the new version takes over and the page reloads,
// so that no page runs with files of two versions.
async function watchForUpdates() {
  const registration = await navigator.serviceWorker.register(
    new URL('./service_worker.js', import.meta.url), { updateViaCache: 'none' });
  const offer = (waiting) => {
    if (waiting === null || navigator.serviceWorker.controller === null) return;
    $('update').hidden = false;
    $('update-reload').onclick = () => waiting.postMessage('activate');
  };
  // A version installing now, or found later, is offered once installed.
  const track = (worker) => {
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer(registration.waiting);
    });
  };
  offer(registration.waiting);
  track(registration.installing);
  registration.addEventListener('updatefound', () => track(registration.installing));
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!$('update').hidden && !reloading) {
      reloading = true;
      location.reload();
    }
  });
  await registration.update();
}

if ('serviceWorker' in navigator) watchForUpdates().catch(() => {});

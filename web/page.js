// SPDX-License-Identifier: MIT
// The page: the window's three boxes and buttons, its error box, and the
// batch section, on the calculator's own core (orvalis.js).

// The core loads while the page sets itself up; the page takes the focus and
// the keys at once, and a click computes once the core is there.
const orvalis = import('./orvalis.js');
let core = null;
orvalis.then((module) => {
  core = module;
  // When the first computation became possible, from the navigation's start.
  document.documentElement.dataset.readyAt = performance.now().toFixed(1);
  document.documentElement.dataset.core = 'ready';
});

const $ = (id) => document.getElementById(id);
const [edit1, edit2, edit3] = [$('Edit1'), $('Edit2'), $('Edit3')];
const errorBox = $('error-box');

// --- The calculator. ---------------------------------------------------------

// Puts the result in place of the box's whole text, unless it is that text
// already: then caret and selection stay as they are.
function writeResult(box, result) {
  if (box.value !== result) box.value = result;
}

// The error box: the message as text, one OK button; Enter or Escape closes
// it, and the focus goes back to the button that was pressed.
function reportError(message, pressed) {
  $('error-message').textContent = message;
  errorBox.addEventListener('close', () => pressed.focus(), { once: true });
  errorBox.showModal();
  $('error-ok').focus();
}
$('error-ok').addEventListener('click', () => errorBox.close());

// Each button computes its box's quantity from the other two, in the order
// its formula reads them. A failure changes no box.
const buttons = [
  { button: $('Button1'), op: 'v', target: edit1, sources: [edit2, edit3] },
  { button: $('Button2'), op: 'q', target: edit2, sources: [edit1, edit3] },
  { button: $('Button3'), op: 'dt', target: edit3, sources: [edit2, edit1] },
];
const announcement = $('announcement');
for (const { button, op, target, sources } of buttons) {
  button.addEventListener('click', async () => {
    const { compute, decimalMark } = await orvalis;
    const { result, message } = compute(op, sources[0].value, sources[1].value, decimalMark());
    if (message !== '') {
      reportError(message, button);
    } else {
      writeResult(target, result);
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
    if (!byPointer) box.select();
    byPointer = false;
  });
  // The keypad's decimal key types the decimal mark, whatever character the
  // keyboard layout gives it.
  box.addEventListener('keydown', (event) => {
    if (event.code === 'NumpadDecimal' && core !== null && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      box.setRangeText(core.decimalMark(), box.selectionStart, box.selectionEnd, 'end');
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
edit1.select();

// --- Many lines at once. -------------------------------------------------------

const batchInput = $('batch-input');
const batchOutput = $('batch-output');
const batchRun = $('batch-run');
const progress = $('batch-progress');
let worker = null;

const batchStatus = $('batch-status');

// The batch section ready for the next run, saying `status`.
function batchDone(status) {
  progress.hidden = true;
  batchRun.disabled = false;
  batchStatus.textContent = status;
  worker?.terminate();
  worker = null;
}

// The lines go to a worker, so the page stays responsive however many there
// are; it reports its progress and then the whole output. A worker that
// fails leaves a message, and the section usable.
batchRun.addEventListener('click', async () => {
  const { decimalMark } = await orvalis;
  if (batchInput.value === '') {
    batchDone('Nejsou zadány žádné řádky.');
    return;
  }
  worker?.terminate();
  worker = new Worker(new URL('./batch_worker.js', import.meta.url), { type: 'module' });
  batchRun.disabled = true;
  batchStatus.textContent = '';
  progress.hidden = false;
  progress.value = 0;
  worker.addEventListener('error', (event) => {
    event.preventDefault();
    batchDone('Výpočet selhal; zkuste to znovu.');
  });
  worker.addEventListener('message', ({ data }) => {
    if (data.done === undefined) {
      progress.value = data.progress;
      return;
    }
    batchOutput.value = data.done;
    const lines = data.done === '' ? 0 : data.done.split('\n').length - 1;
    batchDone(`Spočteno řádků: ${lines}.`);
  });
  worker.postMessage({ text: batchInput.value, mark: decimalMark() });
});

$('batch-download').addEventListener('click', () => {
  if (batchOutput.value === '') {
    batchStatus.textContent = 'Zatím nejsou žádné výsledky ke stažení.';
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([batchOutput.value], { type: 'text/tab-separated-values' }));
  link.download = 'orvalis.tsv';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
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

// SPDX-License-Identifier: MIT
// The page in Debian's chromium, as a user meets it: found by the accessible
// names of its boxes and buttons, in a Czech and an English browser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, readdir, rm, utimes } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import AxeBuilder from '@axe-core/playwright';
import { launchChromium, serveSite, siteFolder } from './browser.mjs';
import { startServer } from '../../scripts/static-server.mjs';

let browser;
let site;

before(async () => {
  site = await serveSite();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

async function openPage(locale = 'cs-CZ', options = {}) {
  const context = await browser.newContext({ locale, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(site.url);
  await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
  return { context, page, errors };
}

const nativeCli = fileURLToPath(new URL('../../build/cli/orvalis-cli', import.meta.url));
const box = (page, name) => page.getByRole('textbox', { name, exact: true });
const button = (page, name) => page.getByRole('button', { name, exact: true });
const boxTexts = (page) =>
  Promise.all(['V [m3/hod]', 'Q [kW]', 'dT [K]'].map((name) => box(page, name).inputValue()));

async function setBoxes(page, [v, q, dT]) {
  await box(page, 'V [m3/hod]').fill(v);
  await box(page, 'Q [kW]').fill(q);
  await box(page, 'dT [K]').fill(dT);
}

test('the window\'s texts, in its order', async () => {
  const { context, page } = await openPage();
  assert.equal(await page.title(), 'Přepočet hodnot Průtok - Výkon - Teplotní spád');
  assert.equal(await page.locator('html').getAttribute('lang'), 'cs');
  assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'Průtok - výkon - teplotní spád');
  const text = await page.locator('.calculator').innerText();
  const order = ['V =', '[m3/hod]', 'Q =', '[kW]', 'dT =', '[K]', '>>> Vypočti V', '>>> Vypočti Q',
    '>>> Vypočti dT', 'Vzorec výpočtu:', 'Made by Tamrel'];
  let at = 0;
  for (const part of order) {
    at = text.indexOf(part, at);
    assert.ok(at >= 0, `"${part}" missing or out of order in ${JSON.stringify(text)}`);
  }
  assert.deepEqual(await boxTexts(page), ['0', '0', '0']);
  await context.close();
});

// The same texts in give the same result texts as the window: 100 · 3600 /
// (20 · 4186) = 4.30004777830865…; 2.5 · 4186 · 20 / 3600 = 58.13888…;
// 10 · 3600 / (1 · 4186) = 8.6000955566173.
for (const [locale, mark] of [['cs-CZ', ','], ['en-US', '.']]) {
  test(`the three computations with "${mark}" in ${locale}`, async () => {
    const { context, page, errors } = await openPage(locale);
    const m = (text) => text.replace(',', mark);
    await setBoxes(page, ['x', '100', '20']);
    await button(page, '>>> Vypočti V').click();
    assert.deepEqual(await boxTexts(page), [m('4,30004777830865'), '100', '20']);
    await setBoxes(page, [m('2,5'), 'x', '20']);
    await button(page, '>>> Vypočti Q').click();
    assert.deepEqual(await boxTexts(page), [m('2,5'), m('58,1388888888889'), '20']);
    await setBoxes(page, ['1', '10', 'x']);
    await button(page, '>>> Vypočti dT').click();
    assert.deepEqual(await boxTexts(page), ['1', '10', m('8,6000955566173')]);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

const errorCases = [
  { kind: 'EConvertError', button: '>>> Vypočti V', boxes: ['7', '12.5', '1'],
    message: "'12.5' is not a valid floating point value." },
  { kind: 'EZeroDivide', button: '>>> Vypočti V', boxes: ['7', '5', '0'], message: 'Floating point division by zero.' },
  { kind: 'EInvalidOp', button: '>>> Vypočti dT', boxes: ['0', '0', '7'], message: 'Invalid floating point operation.' },
  { kind: 'EOverflow', button: '>>> Vypočti Q', boxes: ['1E4929', '7', '1'], message: 'Floating point overflow.' },
];
for (const { kind, button: name, boxes, message } of errorCases) {
  test(`the error box of ${kind}: its name, text and OK; Enter and Escape close it`, async () => {
    const { context, page } = await openPage();
    await setBoxes(page, boxes);
    for (const key of ['Enter', 'Escape']) {
      await button(page, name).focus();
      await page.keyboard.press('Enter');
      const dialog = page.getByRole('dialog', { name: 'Orvalis 2006_11_17 Verze 01' });
      await dialog.waitFor();
      assert.equal(await dialog.getByText(message, { exact: true }).count(), 1);
      const buttons = dialog.getByRole('button');
      assert.equal(await buttons.count(), 1);
      assert.equal(await buttons.textContent(), 'OK');
      // Modal: the page behind takes no clicks.
      assert.equal(await page.evaluate(() => document.querySelector('dialog').matches(':modal')), true);
      await page.keyboard.press(key);
      await dialog.waitFor({ state: 'hidden' });
      assert.equal(await page.evaluate(() => document.activeElement.textContent), name);
      assert.deepEqual(await boxTexts(page), boxes);
    }
    await context.close();
  });
}

test('the message is text, never markup', async () => {
  const { context, page } = await openPage();
  await setBoxes(page, ['0', '<b id="injected">1</b>', '1']);
  await button(page, '>>> Vypočti V').click();
  const dialog = page.getByRole('dialog');
  await dialog.waitFor();
  assert.equal(await page.locator('#injected').count(), 0);
  assert.equal(await dialog.getByText(`'<b id="injected">1</b>' is not a valid floating point value.`).count(), 1);
  await context.close();
});

test('tab order, whole text selected, focus at load, Enter in a box computes nothing', async () => {
  const { context, page } = await openPage();
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    const selected = element.tagName === 'INPUT'
      ? element.value.slice(element.selectionStart, element.selectionEnd) : null;
    return { id: element.id, selected };
  });
  assert.deepEqual(await focused(), { id: 'Edit1', selected: '0' });
  await setBoxes(page, ['12', '345', '6,5']);
  await box(page, 'V [m3/hod]').focus();
  const forward = [['Edit2', '345'], ['Edit3', '6,5'], ['Button1', null], ['Button2', null], ['Button3', null]];
  for (const [id, selected] of forward) {
    await page.keyboard.press('Tab');
    assert.deepEqual(await focused(), { id, selected });
  }
  for (const [id, selected] of [['Button2', null], ['Button1', null], ['Edit3', '6,5'], ['Edit2', '345']]) {
    await page.keyboard.press('Shift+Tab');
    assert.deepEqual(await focused(), { id, selected });
  }
  await page.keyboard.press('Enter');
  assert.deepEqual(await boxTexts(page), ['12', '345', '6,5']);
  assert.equal(await page.getByRole('dialog').isVisible(), false);
  // Space on a button presses it.
  await button(page, '>>> Vypočti V').focus();
  await page.keyboard.press('Space');
  // 345 · 3600 / (6.5 · 4186) = 45.64666103127641…
  assert.equal(await box(page, 'V [m3/hod]').inputValue(), '45,6466610312764');
  await context.close();
});

for (const [locale, mark] of [['cs-CZ', ','], ['en-US', '.']]) {
  test(`the keypad's decimal key types "${mark}" in ${locale}, over a whole selection too`, async () => {
    const { context, page } = await openPage(locale);
    const v = box(page, 'V [m3/hod]');
    await v.fill('1');
    await page.keyboard.press('NumpadDecimal');
    await page.keyboard.type('5');
    assert.equal(await v.inputValue(), `1${mark}5`);
    // Ten megabytes selected with Ctrl+A are replaced whole: the box then
    // holds what was typed and nothing more.
    await v.fill('7'.repeat(10_000_000));
    await page.keyboard.press('Control+A');
    await page.keyboard.press('NumpadDecimal');
    await page.keyboard.type('25');
    assert.equal(await v.inputValue(), `${mark}25`);
    await box(page, 'dT [K]').fill('20');
    await button(page, '>>> Vypočti Q').click();
    const expected = execFileSync(nativeCli, ['--decimal-mark', mark, 'q', `${mark}25`, '20']).toString().trim();
    assert.equal(await box(page, 'Q [kW]').inputValue(), expected);
    await context.close();
  });
}

// --- The batch section. ------------------------------------------------------------

// What orvalis-cli writes for the input (its exit code says whether every
// line succeeded).
const cliOutput = (input) =>
  spawnSync(nativeCli, ['--decimal-mark', ',', '--batch'], { input, maxBuffer: 1 << 30 }).stdout.toString('latin1');

// Counts as the page writes them, grouped the Czech way (with no-break spaces).
const czech = (number) => new Intl.NumberFormat('cs-CZ').format(number);
const batchStatus = (page) => page.locator('#batch-status').textContent();
async function runBatch(page) {
  await button(page, 'Spočítat vše').click();
  await page.waitForFunction(() => /^(Spočteno|Výpočet)/.test(document.getElementById('batch-status').textContent),
    null, { timeout: 60000 });
}
async function downloaded(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Stáhnout').click()]);
  assert.equal(download.suggestedFilename(), 'orvalis.tsv');
  return (await readFile(await download.path())).toString('latin1');
}
// The table's rows now in the page, as their cells' texts.
const shownRows = (page) => page.getByRole('table', { name: 'Výsledky' }).evaluate((table) =>
  [...table.querySelectorAll('#batch-rows [role=row]')].map((row) =>
    [...row.children].map((cell) => cell.textContent)));

test('typed lines: a table of the results, the failures counted, download and copy as orvalis-cli', async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  let moduleRequests = 0;
  page.on('request', (request) => { if (request.url().endsWith('/orvalis.wasm')) ++moduleRequests; });
  const input = 'v\t10\t10\nq\t2,5\t20\nv\t5\t0\ndt\t10\t1';
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill(input);
  await runBatch(page);
  assert.equal(await batchStatus(page), 'Spočteno řádků: 4, z toho chybných: 1. Chybný řádek: 3.');
  assert.deepEqual(await shownRows(page), [
    ['1', 'v', '10', '10', '0,86000955566173', ''],
    ['2', 'q', '2,5', '20', '58,1388888888889', ''],
    ['3', 'v', '5', '0', '', 'Floating point division by zero.'],
    ['4', 'dt', '10', '1', '8,6000955566173', ''],
  ]);
  // Read by a Czech voice, the English message is marked as English.
  assert.equal(await page.locator('#batch-rows [role=row]').nth(2).getByRole('cell').nth(5).getAttribute('lang'), 'en');
  const expected = cliOutput(input);
  assert.equal(await downloaded(page), expected);
  await button(page, 'Kopírovat').click();
  await page.waitForFunction(() => document.getElementById('batch-status').textContent === 'Výsledky jsou ve schránce.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected);
  // A second run reuses the workers and their compiled module.
  await runBatch(page);
  assert.equal(await downloaded(page), expected);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(moduleRequests <= 1, `${moduleRequests} requests for the module`);
  await context.close();
});

// Lines that hide things: NUL, a lone CR, CR LF, invalid UTF-8, tabs too
// many, right-to-left text, an emoji, a last line with no LF; more than a
// megabyte, so that the parts are computed by several workers.
function hostileFile() {
  const special = [
    'v\t1\0\t2', 'q\t1\r2\t3', 'dt\t4\t5\r', 'v\t\xff\xfe\t1', 'v\t1\t2\t3', 'q\t\u05d0\u05d1\t1',
    'v\t\ud83d\ude00\t1', '', 'x\t1\t1', 'V\t10\t10', 'dT\t1e4932\t1e-4932',
  ].map((line) => Buffer.from(line, line.includes('\xff') ? 'latin1' : 'utf8'));
  const lines = [];
  for (let k = 0; k < 100000; ++k) {
    lines.push(k % 997 === 0 ? special[(k / 997) % special.length] : Buffer.from(`q\t${k},${k % 7}\t${k % 13}`));
  }
  return Buffer.concat([...lines.flatMap((line) => [line, Buffer.from('\r\n')]), Buffer.from('v\t1\t1')]);
}

test('a file: byte for byte what orvalis-cli writes for it, the page answering all along', async () => {
  const { context, page } = await openPage();
  const file = hostileFile();
  await page.locator('#batch-file').setInputFiles({ name: 'lines.tsv', mimeType: 'text/tab-separated-values', buffer: file });
  assert.equal(await page.locator('#batch-source').textContent(),
    `Soubor lines.tsv – bajtů: ${czech(file.length)}.`);
  assert.equal(await page.getByRole('textbox', { name: 'Vstupní řádky' }).isHidden(), true);
  await button(page, 'Spočítat vše').click();
  // While the workers compute, the page still answers and computes.
  await setBoxes(page, ['1', '0', '10']);
  await button(page, '>>> Vypočti Q').click();
  assert.equal(await box(page, 'Q [kW]').inputValue(), '11,6277777777778');
  await page.waitForFunction(() => document.getElementById('batch-status').textContent !== '', null, { timeout: 60000 });
  const expected = cliOutput(file);
  const failed = expected.split('\n').flatMap((line, k) => (line !== '' && line.split('\t')[4] !== '' ? [k + 1] : []));
  assert.ok(failed.length > 5);
  assert.equal(await batchStatus(page), `Spočteno řádků: ${czech(100001)}, z toho chybných: ${failed.length}. `
    + `Chybné řádky: ${failed.slice(0, 5).map(czech).join(', ')} a další.`);
  assert.equal(await downloaded(page), expected);
  // Only the rows in view are in the page.
  assert.ok((await shownRows(page)).length < 50);
  // The last rows, of a block computed again as they come into view.
  await page.locator('#batch-results').evaluate((view) => { view.scrollTop = view.scrollHeight; });
  const lastRow = page.locator(`#batch-rows [aria-rowindex="${100001 + 1}"]:not([aria-busy])`);
  await lastRow.waitFor();
  const expectedLines = expected.split('\n');
  assert.deepEqual(await lastRow.getByRole('cell').allTextContents(),
    [czech(100001), ...expectedLines[100000].split('\t')]);
  await context.close();
});

test('a failed line\'s message reads whole: beside its line on a desktop, under it on a phone', async () => {
  // Messages of everyday length: a foreign mark, a right-to-left number, emoji.
  const lines = 'v\t10\t10\nq\t\u0661\u0662\u0663\u066b\u0665\t26\ndt\t22611 \u{1F525}\t1\nv\t5788.9\t8.39\n';
  for (const [width, under] of [[1280, false], [360, true]]) {
    const { context, page } = await openPage('cs-CZ', { viewport: { width, height: 800 } });
    await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill(lines);
    await runBatch(page);
    const layout = await page.evaluate(() => {
      const view = document.getElementById('batch-results');
      const rows = [...document.querySelectorAll('#batch-rows [role=row]')];
      return {
        sideways: view.scrollWidth > view.clientWidth,
        messages: rows.slice(1).map((row) => {
          const [number, , , , , message] = [...row.children].map((cell) => cell.getBoundingClientRect());
          const cell = row.children[5];
          return { clipped: cell.scrollWidth > cell.clientWidth || cell.scrollHeight > cell.clientHeight,
            below: message.top >= number.bottom, inView: message.right <= view.getBoundingClientRect().right };
        }),
      };
    });
    assert.equal(layout.sideways, false, `${width}: the table scrolls sideways`);
    assert.equal(layout.messages.length, 3);
    for (const message of layout.messages) {
      assert.deepEqual(message, { clipped: false, below: under, inView: true }, `${width}`);
    }
    await context.close();
  }
});

test('Excel\'s CSV dropped on the section: read as the same lines separated by tabs', async () => {
  const { context, page } = await openPage();
  // A quote left open ends with its line; the next line reads as usual.
  const csv = '\ufeffv;10;10\r\nq;"2,5";20\r\nv;5;0\r\n"dt";10;"1"\r\nq;"7;10\r\nv;10;10\r\n';
  const asTabs = 'v\t10\t10\r\nq\t2,5\t20\r\nv\t5\t0\r\ndt\t10\t1\r\nq\t7;10\r\nv\t10\t10\r\n';
  const dataTransfer = await page.evaluateHandle((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], 'výkony.csv', { type: 'text/csv' }));
    return transfer;
  }, csv);
  await page.locator('#batch-drop').dispatchEvent('drop', { dataTransfer });
  assert.match(await page.locator('#batch-source').textContent(), /^Soubor výkony\.csv – bajtů: /);
  await runBatch(page);
  assert.equal(await downloaded(page), cliOutput(asTabs));
  await context.close();
});

test('a CSV file of several parts and blocks reads as the same lines separated by tabs', async () => {
  const { context, page } = await openPage();
  // Quoted fields, a doubled quote and a ";" inside quotes, on lines that
  // cross the 1 MiB blocks and the parts the workers share, and two lines
  // longer than a block and than a part.
  const csvLines = ['\ufeffv;10;10'];
  const tabLines = ['v\t10\t10'];
  for (let k = 0; k < 150000; ++k) {
    const odd = k % 1000 === 999;
    const long = k % 70000 === 20000 ? '1'.repeat(2_500_000) : '';
    csvLines.push(odd ? `q;"${k}""5";"7;1"` : `q;"${k}${long},${k % 7}";${k % 13}`);
    tabLines.push(odd ? `q\t${k}"5\t7;1` : `q\t${k}${long},${k % 7}\t${k % 13}`);
  }
  await page.locator('#batch-file').setInputFiles({
    name: 'výkony.csv', mimeType: 'text/csv', buffer: Buffer.from(`${csvLines.join('\r\n')}\r\n`),
  });
  await runBatch(page);
  assert.equal(await downloaded(page), cliOutput(`${tabLines.join('\r\n')}\r\n`));
  await context.close();
});

test('a paste of 10^5 lines is held aside, the failures found one by one, Vymazat starts again', async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // The second failure far from the first, in a block computed again when
  // it is brought into view.
  const lines = Array.from({ length: 100000 }, (_, k) => (k === 999 || k === 89999 ? 'v\t5\t0' : `q\t${k}\t10`));
  const text = lines.join('\n');
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
  const input = page.getByRole('textbox', { name: 'Vstupní řádky' });
  await input.focus();
  await page.keyboard.press('Control+V');
  await page.locator('#batch-source').waitFor();
  assert.equal(await page.locator('#batch-source').textContent(),
    `Vložený text – řádků: ${czech(100000)}, znaků: ${czech(text.length)}.`);
  assert.equal(await input.isHidden(), true);
  await runBatch(page);
  assert.equal(await batchStatus(page),
    `Spočteno řádků: ${czech(100000)}, z toho chybných: 2. Chybné řádky: ${czech(1000)}, ${czech(90000)}.`);
  for (const line of [czech(1000), czech(90000), czech(1000)]) {
    await button(page, 'Další chybný řádek').click();
    await page.waitForFunction((text) => document.getElementById('announcement').textContent.startsWith(`Řádek ${text}:`), line);
    const row = page.locator('#batch-rows .shown');
    assert.equal(await row.locator('span').first().textContent(), line);
    assert.equal(await row.locator('span').nth(5).textContent(), 'Floating point division by zero.');
    assert.ok(await row.isVisible());
  }
  assert.equal(await page.locator('#announcement').textContent(), `Řádek ${czech(1000)}: Floating point division by zero.`);
  await button(page, 'Vymazat').click();
  assert.equal(await input.isVisible(), true);
  assert.equal(await input.inputValue(), '');
  assert.equal(await page.getByRole('table', { name: 'Výsledky' }).isHidden(), true);
  assert.equal(await batchStatus(page), '');
  await context.close();
});

// A character made of two UTF-16 units where a row of the details would
// end: the row ends before it, and the next begins with it whole.
test('the details never split a character between rows', async () => {
  const { context, page } = await openPage();
  // The message's units: the quote, 498 x's, then the pair at 499 and 500.
  await box(page, 'Q [kW]').fill(`${'x'.repeat(498)}\u{1F600}${'y'.repeat(200)}`);
  await button(page, '>>> Vypočti V').click();
  const dialog = page.getByRole('dialog');
  await dialog.getByText('Podrobnosti').click();
  const rows = dialog.locator('.detail-row');
  assert.equal(await rows.nth(0).textContent(), `'${'x'.repeat(498)}`);
  assert.ok((await rows.nth(1).textContent()).startsWith(`\u{1F600}${'y'.repeat(200)}'`));
  await button(page, 'OK').click();
  await context.close();
});

test('a 10 MB text in a box: edited at both ends, selected whole, and quoted shortened', async () => {
  const { context, page } = await openPage();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const long = 'x'.repeat(10_000_000);
  const q = box(page, 'Q [kW]');
  await q.fill(long);
  await page.keyboard.press('End');
  await page.keyboard.type('1');
  await page.keyboard.press('Home');
  await page.keyboard.press('Delete');
  await page.keyboard.type('2');
  await button(page, '>>> Vypočti V').click();
  const dialog = page.getByRole('dialog');
  const quoted = `2${'x'.repeat(9_999_999)}1`;
  // The box shows the message's first 100 and last 50 characters.
  const message = `'${quoted}' is not a valid floating point value.`;
  assert.equal(await dialog.locator('#error-message').textContent(), `${message.slice(0, 100)} … ${message.slice(-50)}`);
  await dialog.getByText('Podrobnosti').click();
  const rows = dialog.locator('.detail-row');
  assert.equal(await rows.first().textContent(), `'${quoted.slice(0, 499)}`);
  assert.ok(await rows.count() < 100);
  await button(page, 'OK').click();
  await page.waitForFunction(() => document.activeElement.id === 'Button1');
  // Ctrl+A selects all ten megabytes: copied whole, then replaced by a key.
  await q.focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Control+C');
  assert.equal(await page.evaluate(async () => (await navigator.clipboard.readText()).length), quoted.length);
  await page.keyboard.type('100');
  await box(page, 'dT [K]').fill('20');
  await button(page, '>>> Vypočti V').click();
  assert.equal(await box(page, 'V [m3/hod]').inputValue(), '4,30004777830865');
  assert.equal(await q.inputValue(), '100');
  // Selected whole by other means (here a script's select(), as the context
  // menu's "Select all" does), the long text is replaced whole too.
  await q.fill(long);
  await page.keyboard.press('End');
  await q.fill('100');
  await button(page, '>>> Vypočti V').click();
  assert.equal(await box(page, 'V [m3/hod]').inputValue(), '4,30004777830865');
  await context.close();
});

test('offline after the first visit', async () => {
  const { context, page } = await openPage();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
  await setBoxes(page, ['0', '100', '20']);
  await button(page, '>>> Vypočti V').click();
  assert.equal(await box(page, 'V [m3/hod]').inputValue(), '4,30004777830865');
  await context.close();
});

test('fits 320 CSS pixels in the dark scheme', async () => {
  const { context, page } = await openPage('cs-CZ', { viewport: { width: 320, height: 640 }, colorScheme: 'dark' });
  // With results and a failure shown, every button on the screen.
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill('v\t10\t10\nv\t5\t0\n');
  await runBatch(page);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 320));
  for (const each of await page.getByRole('button').all()) {
    if (!(await each.isVisible())) continue;
    const bounds = await each.boundingBox();
    assert.ok(bounds.x >= 0 && bounds.x + bounds.width <= 320, await each.textContent());
  }
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.notEqual(background, 'rgb(212, 208, 200)');
  await context.close();
});

test('no accessibility violation: with results and a failure shown, nor with the error box or its details open', async () => {
  const { context, page } = await openPage();
  const scan = async () => (await new AxeBuilder({ page }).analyze()).violations.map((v) => `${v.id}: ${v.help}`);
  assert.deepEqual(await scan(), []);
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill('v\t10\t10\nv\t5\t0\n');
  await runBatch(page);
  await button(page, 'Další chybný řádek').click();
  assert.deepEqual(await scan(), []);
  await setBoxes(page, ['0', 'x'.repeat(400), '1']);
  await button(page, '>>> Vypočti V').click();
  await page.getByRole('dialog').waitFor();
  assert.deepEqual(await scan(), []);
  await page.getByRole('dialog').getByText('Podrobnosti').click();
  assert.deepEqual(await scan(), []);
  await context.close();
});

test('no request but the page\'s own files', async () => {
  const context = await browser.newContext({ locale: 'cs-CZ' });
  const page = await context.newPage();
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  await page.goto(site.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await button(page, '>>> Vypočti V').click();
  for (const url of requests) assert.ok(url.startsWith(site.url), url);
  await context.close();
});

test('heard by screen readers: results announced, boxes named with their units, English marked', async () => {
  const { context, page } = await openPage();
  const announcement = page.locator('#announcement');
  assert.equal(await announcement.getAttribute('aria-live'), 'polite');
  await setBoxes(page, ['0', '100', '20']);
  await button(page, '>>> Vypočti V').click();
  await page.waitForFunction(() => document.getElementById('announcement').textContent !== '');
  assert.equal(await announcement.textContent(), 'V [m3/hod] 4,30004777830865');
  await setBoxes(page, ['0', '5', '0']);
  await button(page, '>>> Vypočti V').click();
  const message = page.getByRole('dialog').locator('#error-message');
  await message.waitFor();
  assert.equal(await message.getAttribute('lang'), 'en');
  assert.equal(await message.textContent(), 'Floating point division by zero.');
  await context.close();
});

test('the error box keeps a margin on a 320-pixel screen', async () => {
  const { context, page } = await openPage('cs-CZ', { viewport: { width: 320, height: 640 } });
  await setBoxes(page, ['0', 'x'.repeat(400), '1']);
  await button(page, '>>> Vypočti V').click();
  const bounds = await page.getByRole('dialog').boundingBox();
  assert.ok(bounds.x >= 8 && bounds.x + bounds.width <= 312, JSON.stringify(bounds));
  await context.close();
});

test('a batch with no lines, a download with no results, and a worker that fails say so', async () => {
  const context = await browser.newContext({ locale: 'cs-CZ', serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.route('**/batch_worker.js', (route) =>
    route.fulfill({ contentType: 'text/javascript', body: "import './no-such-module.js';" }));
  await page.goto(site.url);
  const status = page.locator('#batch-status');
  await button(page, 'Spočítat vše').click();
  await page.waitForFunction(() => document.getElementById('batch-status').textContent !== '');
  assert.equal(await status.textContent(), 'Nejsou zadány žádné řádky.');
  await button(page, 'Stáhnout').click();
  assert.equal(await status.textContent(), 'Zatím nejsou žádné výsledky ke stažení.');
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill('v\t10\t10');
  await button(page, 'Spočítat vše').click();
  await page.waitForFunction(() => document.getElementById('batch-status').textContent.startsWith('Výpočet'));
  assert.equal(await status.textContent(), 'Výpočet selhal; zkuste to znovu.');
  assert.equal(await button(page, 'Spočítat vše').isEnabled(), true);
  // With the worker whole again, the next run computes.
  await page.unroute('**/batch_worker.js');
  await runBatch(page);
  assert.equal(await status.textContent(), 'Spočteno řádků: 1, z toho chybných: 0.');
  await context.close();
});

// A server that sends only Last-Modified, with files a month old: the
// browser would answer from its HTTP cache. The next build still arrives
// whole on the next load, after the page says so.
test('a new version arrives whole on the next load', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'orvalis-site-'));
  await cp(siteFolder, folder, { recursive: true });
  const monthAgo = new Date(Date.now() - 30 * 86400000);
  for (const file of await readdir(folder)) await utimes(join(folder, file), monthAgo, monthAgo);
  const server = await startServer(folder, 0, { lastModifiedOnly: true });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.newContext({ locale: 'cs-CZ' });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    assert.equal(await page.locator('#update').isHidden(), true);

    // The next build: another page script and page, and the worker that names them.
    await appendFile(join(folder, 'index.html'), '<!-- next build -->\n');
    await appendFile(join(folder, 'page.js'), "document.documentElement.dataset.build = 'next';\n");
    const stamp = fileURLToPath(new URL('../../scripts/stamp-site', import.meta.url));
    execFileSync(stamp, [folder]);

    await page.reload();
    await page.locator('#update').waitFor({ state: 'visible', timeout: 20000 });
    assert.equal(await page.locator('#update').innerText(), 'Je k dispozici nová verze\nNačíst znovu');
    // Until then, the old version whole.
    assert.equal(await page.locator('html').getAttribute('data-build'), null);
    await Promise.all([page.waitForEvent('load'), button(page, 'Načíst znovu').click()]);
    await page.locator('html[data-build="next"]').waitFor({ state: 'attached' });
    assert.match(await page.evaluate(async () => (await fetch('index.html')).text()), /next build/);
    const names = await page.evaluate(() => caches.keys());
    assert.equal(names.length, 1, names.join(', '));
  } finally {
    await context.close();
    await new Promise((done) => server.close(done));
    await rm(folder, { recursive: true, force: true });
  }
});

// SPDX-License-Identifier: MIT
// The page in Debian's chromium, as a user meets it: found by the accessible
// names of its boxes and buttons, in a Czech and an English browser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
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

test('many lines at once, and their download', async () => {
  const { context, page } = await openPage();
  const input = 'v\t10\t10\nq\t2,5\t20\nv\t5\t0\ndt\t10\t1';
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).fill(input);
  await button(page, 'Spočítat vše').click();
  const output = page.getByRole('textbox', { name: 'Výsledky' });
  const expected =
    'v\t10\t10\t0,86000955566173\t\n' +
    'q\t2,5\t20\t58,1388888888889\t\n' +
    'v\t5\t0\t\tFloating point division by zero.\n' +
    'dt\t10\t1\t8,6000955566173\t\n';
  await page.waitForFunction((text) => document.getElementById('batch-output').value === text, expected);
  assert.equal(await output.getAttribute('readonly'), '');
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Stáhnout').click()]);
  assert.equal(download.suggestedFilename(), 'orvalis.tsv');
  assert.equal(await readFile(await download.path(), 'utf8'), expected);
  await context.close();
});

test('a large batch keeps the page responsive and reports progress', async () => {
  const { context, page } = await openPage();
  const lines = Array.from({ length: 200000 }, (_, k) => `q\t${k}\t10`).join('\n');
  await page.evaluate((text) => { document.getElementById('batch-input').value = text; }, lines);
  await button(page, 'Spočítat vše').click();
  // While the worker computes, the page still answers and computes.
  await setBoxes(page, ['1', '0', '10']);
  await button(page, '>>> Vypočti Q').click();
  assert.equal(await box(page, 'Q [kW]').inputValue(), '11,6277777777778');
  await page.waitForFunction(() => document.getElementById('batch-output').value.length > 0, null, { timeout: 60000 });
  const output = await page.getByRole('textbox', { name: 'Výsledky' }).inputValue();
  assert.equal(output.split('\n').length, 200001);
  assert.ok(output.startsWith('q\t0\t10\t0\t\nq\t1\t10\t11,6277777777778\t\n'));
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
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 320));
  for (const name of ['>>> Vypočti V', '>>> Vypočti Q', '>>> Vypočti dT']) {
    const bounds = await button(page, name).boundingBox();
    assert.ok(bounds.x >= 0 && bounds.x + bounds.width <= 320, name);
  }
  const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.notEqual(background, 'rgb(212, 208, 200)');
  await context.close();
});

test('no accessibility violation, nor with the error box open', async () => {
  const { context, page } = await openPage();
  const scan = async () => (await new AxeBuilder({ page }).analyze()).violations.map((v) => `${v.id}: ${v.help}`);
  assert.deepEqual(await scan(), []);
  await button(page, '>>> Vypočti V').click();
  await page.getByRole('dialog').waitFor();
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

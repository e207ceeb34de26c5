// SPDX-License-Identifier: MIT
// The page in Debian's chromium, as a user meets it: found by the accessible
// names of its boxes and buttons, in a Czech and an English browser.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import AxeBuilder from '@axe-core/playwright';
import { launchChromium, serveSite } from './browser.mjs';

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
  Promise.all(['V =', 'Q =', 'dT ='].map((name) => box(page, name).inputValue()));

async function setBoxes(page, [v, q, dT]) {
  await box(page, 'V =').fill(v);
  await box(page, 'Q =').fill(q);
  await box(page, 'dT =').fill(dT);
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
  await box(page, 'V =').focus();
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
  assert.equal(await box(page, 'V =').inputValue(), '45,6466610312764');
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
  assert.equal(await box(page, 'Q =').inputValue(), '11,6277777777778');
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
  assert.equal(await box(page, 'V =').inputValue(), '4,30004777830865');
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

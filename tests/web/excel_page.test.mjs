// SPDX-License-Identifier: MIT
// The Excel add-in's page in Debian's chromium, as Excel's shared runtime
// loads it: Office's script (its stand-in, office_stand_in.js, served where
// Office's lies), the functions on the page's module, computing, under the
// page's own Content-Security-Policy, which lets in nothing but the site's
// files and Office's script.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { launchChromium, serveSite } from './browser.mjs';

const officeScript = 'https://appsforoffice.microsoft.com/lib/1/hosted/office.js';
const standIn = await readFile(new URL('./office_stand_in.js', import.meta.url), 'utf8');

let browser;
let site;
before(async () => {
  browser = await launchChromium();
  site = await serveSite();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

async function openFunctionsPage() {
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  page.on('pageerror', (error) => problems.push(error.message));
  await page.route(officeScript, (route) => route.fulfill({ contentType: 'text/javascript', body: standIn }));
  await page.goto(new URL('excel/functions.html', site.url).href);
  await page.waitForFunction(() => globalThis.officeStandIn?.associated.size === 3);
  return { context, page, problems };
}

test('the functions load under the page\'s policy and compute', async () => {
  const { context, page, problems } = await openFunctionsPage();
  const results = await page.evaluate(async () => {
    const { associated } = globalThis.officeStandIn;
    const v = await associated.get('V')([[100], [5]], [[20], [0]], null);
    const text = await associated.get('Q')([['2,5']], [['20']], true);
    const dt = await associated.get('DT')([[10]], [[1]], null);
    return { v: v.map(([x]) => (typeof x === 'object' ? x.code : x)), text, dt };
  });
  assert.deepEqual(results, { v: [4.30004777830865, '#DIV/0!'], text: [['58,1388888888889']], dt: [[8.6000955566173]] });
  assert.deepEqual(problems, []);
  await context.close();
});

test('the policy refuses a script from anywhere but the site and Office', async () => {
  const { context, page } = await openFunctionsPage();
  // The same files under another origin's name: localhost, not 127.0.0.1.
  const other = new URL('orvalis.js', site.url.replace('127.0.0.1', 'localhost')).href;
  const blocked = await page.evaluate((url) => new Promise((done) => {
    document.addEventListener('securitypolicyviolation', (event) => done(event.blockedURI));
    const script = document.createElement('script');
    script.type = 'module';
    script.src = url;
    document.head.append(script);
  }), other);
  assert.equal(blocked, other);
  await context.close();
});

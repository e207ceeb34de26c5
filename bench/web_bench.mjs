// SPDX-License-Identifier: MIT
// The web page's figures, for bench/web.sh: batch() on a file of lines under
// Node and in the page, and the time from navigation to the first possible
// computation in headless chromium. Prints "name value" lines.
//   node bench/web_bench.mjs LINES_FILE
import { readFileSync } from 'node:fs';

const { launchChromium, serveSite } = await import('../tests/web/browser.mjs');
const { batch } = await import('../build/web/orvalis.js');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const input = readFileSync(process.argv[2], 'utf8');

// Under Node: five runs in one process.
const nodeTimes = [];
for (let run = 0; run < 5; ++run) {
  const start = performance.now();
  batch(input, ',', false);
  nodeTimes.push(performance.now() - start);
}
console.log(`node_batch_ms ${median(nodeTimes).toFixed(1)}`);

const site = await serveSite();
const browser = await launchChromium();

// In the page: the same call on the page's thread, five runs.
{
  const context = await browser.newContext({ locale: 'cs-CZ' });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
  const times = await page.evaluate(async (text) => {
    const { batch: pageBatch } = await import('./orvalis.js');
    const result = [];
    for (let run = 0; run < 5; ++run) {
      const start = performance.now();
      pageBatch(text, ',', false);
      result.push(performance.now() - start);
    }
    return result;
  }, input);
  console.log(`page_batch_ms ${median(times).toFixed(1)}`);
  await context.close();
}

// From navigation to the first possible computation, ten fresh visits (no
// cache, no service worker): the total, and the module's load and
// instantiation within it.
{
  const totals = [];
  const shares = [];
  for (let visit = 0; visit < 10; ++visit) {
    const context = await browser.newContext({ locale: 'cs-CZ' });
    const page = await context.newPage();
    await page.goto(site.url);
    await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
    const { total, module } = await page.evaluate(async () => {
      const readyAt = Number(document.documentElement.dataset.readyAt);
      const load = performance.getEntriesByName('orvalis.wasm load')[0];
      return { total: readyAt, module: load.duration };
    });
    totals.push(total);
    shares.push(module / total);
    await context.close();
  }
  console.log(`ready_ms ${median(totals).toFixed(1)}`);
  console.log(`module_share ${median(shares).toFixed(2)}`);
}

await browser.close();
await site.close();

// SPDX-License-Identifier: MIT
// The web page's figures, for bench/web.sh: batch() on a file of lines under
// Node and in the page, the time from navigation to the first possible
// computation in headless chromium, the batch section on a file of a
// million everyday lines and on one of a million lines of a hostile mix, on
// a 100 MB line and on a paste of 10^5 lines, and keys on a 10 MB text in a
// box. Prints "name value" lines.
//   node bench/web_bench.mjs LINES_FILE MILLION_LINES_FILE HUGE_LINE_FILE HOSTILE_MILLION_FILE
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';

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

// The browser's memory: the resident set of all chromium's processes, in
// bytes (the benchmark runs alone), read from each process's stat file:
// its 24th field, in pages. Sampled every 50 ms with ps instead, the
// sampling slowed the page it measured by half (ps reads more of each
// process than this).
const pageBytes = Number(execFileSync('getconf', ['PAGESIZE']));
function browserMemory() {
  let bytes = 0;
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch {
      continue; // the process has ended
    }
    // The name is in parentheses, and may hold spaces; the fields after it
    // begin with the 3rd.
    const nameEnd = stat.lastIndexOf(')');
    if (stat.slice(stat.indexOf('(') + 1, nameEnd) !== 'chromium') continue;
    bytes += Number(stat.slice(nameEnd + 2).split(' ')[24 - 3]) * pageBytes;
  }
  return bytes;
}

// Watches the page's main thread: the longest task, and the longest time
// from a key to the next paint (Event Timing).
async function watchMainThread(page) {
  await page.evaluate(() => {
    window.benchLongest = { task: 0, key: 0 };
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.benchLongest.task = Math.max(window.benchLongest.task, entry.duration);
    }).observe({ type: 'longtask' });
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.name.startsWith('key')) window.benchLongest.key = Math.max(window.benchLongest.key, entry.duration);
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  });
}
const longest = (page) => page.evaluate(() => window.benchLongest);

async function openSection(locale = 'cs-CZ') {
  const context = await browser.newContext({ locale, acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(site.url);
  await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
  await watchMainThread(page);
  return { context, page };
}

async function runAndWait(page) {
  const start = Date.now();
  await page.getByRole('button', { name: 'Spočítat vše', exact: true }).click();
  // Watched from Playwright's own world: a waitForFunction would first load
  // Playwright's script into the page's world, one task of 140-240 ms in the
  // middle of the run, counted as the page's.
  await page.locator('#batch-status', { hasText: /^(Spočteno|Výpočet)/ }).waitFor({ timeout: 600000 });
  return Date.now() - start;
}

// A million lines from a file, three runs: the time to the results shown
// (the median and the worst), the longest main-thread task of all three,
// and the browser's memory at its peak above the idle page (sampled every
// 50 ms).
async function millionLines(file, name) {
  const times = [];
  let longestTask = 0;
  let peakAbove = 0;
  for (let run = 0; run < 3; ++run) {
    const { context, page } = await openSection();
    await new Promise((done) => setTimeout(done, 500));
    const idle = browserMemory();
    let peak = idle;
    const sampler = setInterval(() => { peak = Math.max(peak, browserMemory()); }, 50);
    await page.locator('#batch-file').setInputFiles(file);
    times.push(await runAndWait(page));
    clearInterval(sampler);
    longestTask = Math.max(longestTask, (await longest(page)).task);
    peakAbove = Math.max(peakAbove, peak - idle);
    await context.close();
  }
  console.log(`${name}_file_ms ${median(times).toFixed(0)}`);
  console.log(`${name}_worst_file_ms ${Math.max(...times).toFixed(0)}`);
  console.log(`${name}_longest_task_ms ${longestTask.toFixed(0)}`);
  console.log(`${name}_memory_bytes ${peakAbove}`);
  console.log(`${name}_input_bytes ${statSync(file).size}`);
}
await millionLines(process.argv[3], 'million');
await millionLines(process.argv[5], 'hostile');

// A 100 MB single line: computed, shown and downloadable.
{
  const { context, page } = await openSection();
  await page.locator('#batch-file').setInputFiles(process.argv[4]);
  const ms = await runAndWait(page);
  const status = await page.locator('#batch-status').textContent();
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: 'Stáhnout', exact: true }).click()]);
  const size = statSync(await download.path()).size;
  const firstCells = await page.locator('#batch-rows [role=row]').first().locator('[role=cell]').allTextContents();
  console.log(`huge_line_ms ${ms}`);
  console.log(`huge_line_status ${JSON.stringify(status)}`);
  console.log(`huge_line_download_bytes ${size}`);
  console.log(`huge_line_shown ${JSON.stringify(firstCells.map((cell) => cell.length))}`);
  console.log(`huge_line_longest_task_ms ${(await longest(page)).task.toFixed(0)}`);
  await context.close();
}

// A paste of 10^5 lines, then their run, with a key pressed in a box every
// 20 ms throughout: the longest a key waited for its paint.
{
  const { context, page } = await openSection();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const text = readFileSync(process.argv[2], 'utf8');
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
  await page.getByRole('textbox', { name: 'Vstupní řádky' }).focus();
  await page.keyboard.press('Control+V');
  await page.locator('#batch-source').waitFor();
  const run = runAndWait(page);
  let typing = true;
  const typist = (async () => {
    const edit = page.locator('#Edit1');
    while (typing) {
      await edit.press('1', { delay: 0 });
      await new Promise((done) => setTimeout(done, 20));
    }
  })();
  await run;
  typing = false;
  await typist;
  console.log(`paste_longest_key_ms ${(await longest(page)).key.toFixed(0)}`);
  console.log(`paste_longest_task_ms ${(await longest(page)).task.toFixed(0)}`);
  await context.close();
}

// Keys on a 10 MB text in a box, and the error box that quotes it: each as
// the time from the key or click to the next paint, in the page.
{
  const { context, page } = await openSection();
  await page.locator('#Edit2').fill('1'.repeat(10_000_000));
  const keys = {};
  for (const key of ['End', 'x', 'Backspace', 'Home', 'Delete', 'Control+A', 'ArrowRight']) {
    await page.evaluate(() => { window.benchLongest.key = 0; });
    const start = Date.now();
    await page.keyboard.press(key);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    keys[key] = Math.max(Date.now() - start, (await page.evaluate(() => window.benchLongest.key)));
  }
  await page.locator('#Edit2').fill(`${'1'.repeat(10_000_000)}x`);
  const dialog = [];
  for (let run = 0; run < 5; ++run) {
    dialog.push(await page.evaluate(async () => {
      const start = performance.now();
      document.getElementById('Button1').click();
      while (!document.getElementById('error-box').open) await new Promise((done) => setTimeout(done, 0));
      await new Promise(requestAnimationFrame);
      const shown = performance.now() - start;
      document.getElementById('error-box').close();
      return shown;
    }));
  }
  console.log(`box_keys_ms ${JSON.stringify(keys)}`);
  console.log(`box_error_box_ms ${median(dialog).toFixed(0)}`);
  await context.close();
}

await browser.close();
await site.close();

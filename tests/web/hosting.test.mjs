// SPDX-License-Identifier: MIT
// The site as a real static server hosts it: Debian's nginx with the shipped
// server block (web/deploy/orvalis.nginx.conf), on 127.0.0.1. The types, the
// policy header, compression and revalidation it promises, and the page
// computing through it; and a server that sends the module with the wrong
// type, which the page says plainly.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, siteFolder } from './browser.mjs';
import { startServer } from '../../scripts/static-server.mjs';

const serverBlock = fileURLToPath(new URL('../../web/deploy/orvalis.nginx.conf', import.meta.url));

async function freePort() {
  const probe = createServer().listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const { port } = probe.address();
  probe.close();
  return port;
}

// nginx in a folder of its own, running the shipped block with only its
// address and root changed.
async function startNginx() {
  const folder = await mkdtemp(join(tmpdir(), 'orvalis-nginx-'));
  const port = await freePort();
  const block = (await readFile(serverBlock, 'utf8'))
    .replace(/listen 80;/, `listen 127.0.0.1:${port};`)
    .replace(/root \/var\/www\/orvalis;/, `root ${siteFolder};`);
  await writeFile(join(folder, 'orvalis.conf'), block);
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi']
    .map((kind) => `${kind}_temp_path ${folder}/${kind};`).join('\n  ');
  await writeFile(join(folder, 'nginx.conf'), `
${process.getuid?.() === 0 ? 'user root;' : ''}
worker_processes 1;
pid ${folder}/nginx.pid;
error_log ${folder}/error.log;
events {}
http {
  access_log off;
  ${temp}
  include ${folder}/orvalis.conf;
}
`);
  const nginx = spawn('/usr/sbin/nginx', ['-p', `${folder}/`, '-c', join(folder, 'nginx.conf'), '-g', 'daemon off;'],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(url);
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await new Promise((done) => setTimeout(done, 50));
    }
  }
  return {
    url,
    close: async () => {
      nginx.kill('SIGQUIT');
      await once(nginx, 'exit');
      await rm(folder, { recursive: true, force: true });
    },
  };
}

let nginx;
let browser;
before(async () => {
  nginx = await startNginx();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await nginx?.close();
});

// Each file of `expected` sent with its type; compressed, when asked to be.
async function assertSentAs(expected, { compressed }) {
  for (const [file, type] of Object.entries(expected)) {
    const headers = compressed ? { 'Accept-Encoding': 'gzip' } : {};
    const response = await fetch(new URL(file, nginx.url), { headers });
    assert.equal(response.status, 200, file);
    assert.equal(response.headers.get('content-type'), type, file);
    if (compressed) assert.equal(response.headers.get('content-encoding'), 'gzip', file);
    await response.arrayBuffer();
  }
}

test('nginx sends each file with its type, the policy as a header, compressed, revalidated', async () => {
  const page = await fetch(nginx.url);
  assert.equal(page.status, 200);
  assert.equal(page.headers.get('content-type'), 'text/html; charset=utf-8');
  const html = await page.text();
  // The header is the page's own policy, and forbids framing besides.
  const meta = html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  assert.equal(page.headers.get('content-security-policy'), `${meta}; frame-ancestors 'none'`);
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  assert.equal(page.headers.get('x-content-type-options'), 'nosniff');

  const expected = {
    'orvalis.wasm': 'application/wasm',
    'page.js': 'text/javascript; charset=utf-8',
    'style.css': 'text/css; charset=utf-8',
    'manifest.webmanifest': 'application/manifest+json; charset=utf-8',
    'icon.svg': 'image/svg+xml; charset=utf-8',
    'service_worker.js': 'text/javascript; charset=utf-8',
  };
  await assertSentAs(expected, { compressed: true });
  // Asked again with its tag, an unchanged file is not sent again.
  const module = await fetch(new URL('orvalis.wasm', nginx.url));
  await module.arrayBuffer();
  const again = await fetch(new URL('orvalis.wasm', nginx.url),
    { headers: { 'If-None-Match': module.headers.get('etag') } });
  assert.equal(again.status, 304);
});

test('nginx sends the Excel add-in its own policy, and lets Office frame it', async () => {
  const page = await fetch(new URL('excel/functions.html', nginx.url));
  assert.equal(page.status, 200);
  const meta = (await page.text()).match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  assert.equal(page.headers.get('content-security-policy'), meta);
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  assert.equal(page.headers.get('x-content-type-options'), 'nosniff');
  const expected = {
    'excel/functions.js': 'text/javascript; charset=utf-8',
    'excel/functions.json': 'application/json; charset=utf-8',
    'excel/manifest.xml': 'application/xml; charset=utf-8',
    'excel/icon-32.png': 'image/png',
  };
  await assertSentAs(expected, { compressed: false });
});

test('the page computes when nginx serves it', async () => {
  const context = await browser.newContext({ locale: 'cs-CZ' });
  const page = await context.newPage();
  await page.goto(nginx.url);
  await page.locator('html[data-core="ready"]').waitFor({ state: 'attached' });
  await page.getByRole('textbox', { name: 'Q [kW]', exact: true }).fill('100');
  await page.getByRole('textbox', { name: 'dT [K]', exact: true }).fill('20');
  await page.getByRole('button', { name: '>>> Vypočti V', exact: true }).click();
  assert.equal(await page.getByRole('textbox', { name: 'V [m3/hod]', exact: true }).inputValue(),
    '4,30004777830865');
  assert.equal(await page.locator('#load-failure').isHidden(), true);
  await context.close();
});

test('a module sent with the wrong type is reported on the page', async () => {
  const server = await startServer(siteFolder, 0, { types: { '.wasm': 'application/octet-stream' } });
  const context = await browser.newContext({ locale: 'cs-CZ', serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const notice = page.getByRole('alert');
  await notice.waitFor();
  assert.match(await notice.innerText(), /Výpočetní modul se nepodařilo načíst/);
  assert.match(await page.locator('#load-failure-reason').innerText(), /MIME|mime|application\/wasm/);
  await context.close();
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
});

// SPDX-License-Identifier: MIT
// Debian's chromium, driven by playwright-core, and the built site served on
// 127.0.0.1: what the page tests and the benchmark open the page with.
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../scripts/static-server.mjs';

export const siteFolder = fileURLToPath(new URL('../../build/web/', import.meta.url));

// Nothing downloads a browser: this is the system's chromium, with none of
// its background connections to other hosts.
export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// The site at an address of its own; close() stops the server.
export async function serveSite() {
  const server = await startServer(siteFolder, 0);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

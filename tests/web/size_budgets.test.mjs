// SPDX-License-Identifier: MIT
// What a visitor downloads, within web/size-budgets.tsv: the module, and
// the whole built site.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { siteFolder } from './browser.mjs';

const budgets = new Map(readFileSync(new URL('../../web/size-budgets.tsv', import.meta.url), 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#')).map((line) => line.split('\t'))
  .map(([name, bytes]) => [name, Number(bytes)]));

const sizeOf = (folder) => readdirSync(folder, { withFileTypes: true }).reduce((total, entry) => {
  const path = join(folder, entry.name);
  return total + (entry.isDirectory() ? sizeOf(path) : statSync(path).size);
}, 0);

test('the module and the site are within their download budgets', () => {
  assert.deepEqual([...budgets.keys()], ['orvalis.wasm', 'site']);
  const module = statSync(join(siteFolder, 'orvalis.wasm')).size;
  assert.ok(module <= budgets.get('orvalis.wasm'), `orvalis.wasm: ${module} bytes`);
  const site = sizeOf(siteFolder);
  assert.ok(site <= budgets.get('site'), `the site: ${site} bytes`);
});

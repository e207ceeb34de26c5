// SPDX-License-Identifier: MIT
// The tables of tests/data, as the web tests read them: each row's fields,
// split at its tabs; lines that are empty or begin with "#" are not rows.
import { readFileSync } from 'node:fs';

const data = new URL('../data/', import.meta.url);

export function table(name) {
  return readFileSync(new URL(name, data), 'utf8').split('\n')
    .filter((line) => line !== '' && !line.startsWith('#')).map((line) => line.split('\t'));
}

// The known conversions, by their fields' names.
export function knownConversions() {
  return table('known_conversions.tsv').map(([name, word, first, second, errorKind, outcome]) =>
    ({ name, word, first, second, errorKind, outcome }));
}

// SPDX-License-Identifier: MIT
// Excel's CSV as batch lines, under Node: the worker's conversion on its
// own, whole and cut into pieces anywhere. Expected lines written by hand.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { CsvToTabs } from '../../web/csv_to_tabs.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

const cases = [
  ['FieldsBySemicolons', 'v;10;10\n', 'v\t10\t10\n'],
  ['QuotedFields', 'q;"1,5";"2"\n', 'q\t1,5\t2\n'],
  ['SemicolonInQuotes', '"a;b";c\n', 'a;b\tc\n'],
  ['DoubledQuoteInQuotes', '"say ""hi""";x\n', 'say "hi"\tx\n'],
  ['QuoteInsideAFieldIsAByte', 'ab"c;d\n', 'ab"c\td\n'],
  ['QuoteLeftOpenEndsWithItsLine', '"abc\nv;1;2\n', 'abc\nv\t1\t2\n'],
  ['EmptyFields', ';;\n', '\t\t\n'],
  ['Utf8PassesUnchanged', '"ž";1\n', 'ž\t1\n'],
  ['LastLineWithoutLf', 'dt;"5";"1"', 'dt\t5\t1'],
  // After a line feed a field starts, quoted as any other.
  ['LineFeedStartsAField', 'v;1;2\n"q";"2,5";"20"\n', 'v\t1\t2\nq\t2,5\t20\n'],
];

test('Excel\'s CSV becomes tab-separated lines', () => {
  for (const [name, csv, lines] of cases) {
    assert.equal(decoder.decode(new CsvToTabs().convert(encoder.encode(csv))), lines, name);
  }
});

// The worker converts each block as it comes: a field, a quote or a doubled
// quote cut between two pieces reads as whole.
test('the same lines whichever bytes the pieces are cut at', () => {
  for (const [name, csv, lines] of cases) {
    const bytes = encoder.encode(csv);
    for (let cut = 0; cut <= bytes.length; ++cut) {
      const csvToTabs = new CsvToTabs();
      const first = csvToTabs.convert(bytes.slice(0, cut));
      const second = csvToTabs.convert(bytes.slice(cut));
      const joined = new Uint8Array(first.length + second.length);
      joined.set(first);
      joined.set(second, first.length);
      assert.equal(decoder.decode(joined), lines, `${name} cut at ${cut}`);
    }
  }
});

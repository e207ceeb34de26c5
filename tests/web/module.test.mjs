// SPDX-License-Identifier: MIT
// orvalis.js under Node: the same digits and messages as the native build.
// Expected values: the table of known conversions, and what the native
// orvalis-cli prints for the same input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { knownConversions, table } from './tables.mjs';

const { compute, batch, batchBytes, batchCounts, decimalMark, errorBox, longestShownMessage } =
  await import('../../build/web/orvalis.js');

const repository = fileURLToPath(new URL('../../', import.meta.url));
const nativeCli = `${repository}build/cli/orvalis-cli`;


test('every known conversion gives its result or its message', () => {
  const cases = knownConversions();
  assert.ok(cases.length > 20);
  for (const c of cases) {
    const got = compute(c.word, c.first, c.second, ',');
    if (c.errorKind === '') {
      assert.deepEqual([got.result, got.message], [c.outcome, ''], c.name);
      assert.match(got.bits, /^[0-9A-F]{20}$/, c.name);
    } else {
      // The error box's text: every known message ends in a letter, so it
      // gets its closing period.
      assert.deepEqual(got, { result: '', message: `${c.outcome}.`, bits: '' }, c.name);
    }
  }
});

test('the 80 bits of a result', () => {
  // 3600 / 4186 rounded to 64 bits: DC299613D08AF26C · 2^-64.
  assert.deepEqual(compute('v', '1', '1', ','), {
    result: '0,86000955566173', message: '', bits: '3FFEDC299613D08AF26C',
  });
});

test('the decimal mark reads and writes, any character', () => {
  assert.equal(compute('q', '2.5', '20', '.').result, '58.1388888888889');
  assert.equal(compute('q', '2,5', '20', '.').message, "'2,5' is not a valid floating point value.");
  // U+066B ARABIC DECIMAL SEPARATOR, outside ASCII.
  assert.equal(compute('q', '2\u066B5', '20', '\u066B').result, '58\u066B1388888888889');
});

test('an operation is also named by its symbol as the window labels it', () => {
  assert.deepEqual(compute('V', '100', '20', ','), compute('v', '100', '20', ','));
  assert.deepEqual(compute('dT', '10', '1', ','), compute('dt', '10', '1', ','));
});

test('texts are quoted whole, NULs and astral characters included', () => {
  assert.equal(compute('v', '1\u00002', '1', ',').message, "'1\u00002' is not a valid floating point value.");
  assert.equal(compute('v', '🔥', '1', ',').message, "'🔥' is not a valid floating point value.");
});

// A text box hands its text in the pieces it holds it in.
test('a text in pieces reads as the pieces joined, a character cut between two included', () => {
  assert.deepEqual(compute('v', ['1', '', '00'], ['2', '0'], ','), compute('v', '100', '20', ','));
  assert.equal(compute('v', ['x\ud83d', '\ude00y', ''], '1', ',').message, "'x😀y' is not a valid floating point value.");
  assert.equal(compute('v', ['x\ud83d', '', '\ude00'], '1', ',').message, "'x😀' is not a valid floating point value.");
});

test('an unknown operation or mark is refused', () => {
  assert.throws(() => compute('x', '1', '1', ','),
                { name: 'RangeError', message: "unknown operation 'x'; expected v, q or dt" });
  assert.throws(() => compute('DT', '1', '1', ','), RangeError);
  assert.throws(() => compute('v', '1', '1', ',,'), RangeError);
  assert.throws(() => batch('', '', false), RangeError);
});

test('batch equals orvalis-cli --batch byte for byte', () => {
  const input = readFileSync(`${repository}tests/data/batch_lines.tsv`, 'utf8');
  for (const mark of [',', '.']) {
    for (const exact of [false, true]) {
      const args = ['--decimal-mark', mark, ...(exact ? ['--exact'] : []), '--batch'];
      let expected;
      try {
        expected = execFileSync(nativeCli, args, { input, encoding: 'utf8', maxBuffer: 1 << 28 });
      } catch (failed) {
        expected = failed.stdout; // exit code 1: some line failed
      }
      assert.ok(expected.length > input.length);
      assert.equal(batch(input, mark, exact), expected, `mark ${mark}, exact ${exact}`);
    }
  }
});

// Bytes in, bytes out: invalid UTF-8 passes as orvalis-cli passes it; the
// failed lines and the line ends are those of orvalis-cli's output (a line
// failed when its message field is not empty).
test('batchBytes: the bytes, failed lines and line ends of orvalis-cli', () => {
  const input = Buffer.concat([readFileSync(`${repository}tests/data/batch_lines.tsv`),
    Buffer.from('v\t\xff\xfe\t1\r\nq\t1\t2', 'latin1')]);
  const run = spawnSync(nativeCli, ['--decimal-mark', ',', '--batch'], { input, maxBuffer: 1 << 28 });
  const expected = run.stdout;
  const { output, failed, ends } = batchBytes(input, ',');
  assert.equal(Buffer.compare(Buffer.from(output), expected), 0);
  const expectedEnds = [];
  const expectedFailed = [];
  for (let at = expected.indexOf(10); at !== -1; at = expected.indexOf(10, at + 1)) {
    const start = expectedEnds.length === 0 ? 0 : expectedEnds[expectedEnds.length - 1];
    if (expected.subarray(start, at).toString('latin1').split('\t')[4] !== '') expectedFailed.push(expectedEnds.length);
    expectedEnds.push(at + 1);
  }
  assert.deepEqual([...ends], expectedEnds);
  assert.deepEqual([...failed], expectedFailed);
  assert.ok(expectedFailed.length > 0 && expectedFailed.length < expectedEnds.length);
  // The same bytes in pieces, cut inside a line and inside a character, read as one.
  const cuts = [1, 7, input.indexOf(0xff) + 1, input.length - 3];
  const pieces = [0, ...cuts].map((at, k) => input.subarray(at, k < cuts.length ? cuts[k] : input.length));
  assert.equal(Buffer.compare(Buffer.from(batchBytes(pieces, ',').output), expected), 0);
  // Counted only, the same run: its size, its lines and the same failures.
  const counts = batchCounts(pieces, ',');
  assert.deepEqual({ ...counts, failed: [...counts.failed] },
    { bytes: expected.length, lines: expectedEnds.length, failed: expectedFailed });
});

test('batch line endings and shapes as orvalis-cli', () => {
  assert.equal(
    batch('v\t10\t10\r\nx\t1\t2\n\nv\t1\t1\r', ',', false),
    'v\t10\t10\t0,86000955566173\t\n' +
      "x\t1\t2\t\tunknown operation 'x'; expected v, q or dt\n" +
      '\t\t\t\texpected 3 tab-separated fields (OP, TEXT1, TEXT2), found 1\n' +
      "v\t1\t1\r\t\t'1\r' is not a valid floating point value.\n");
  assert.equal(batch('', ',', true), '');
});

test('decimalMark follows the default locale', () => {
  const markUnder = (locale) =>
    execFileSync(process.execPath, ['--input-type=module', '-e',
      "import { decimalMark } from './build/web/orvalis.js'; process.stdout.write(decimalMark());"],
    { cwd: repository, encoding: 'utf8', env: { ...process.env, LC_ALL: locale, LANG: locale } });
  assert.equal(markUnder('cs_CZ.UTF-8'), ',');
  assert.equal(markUnder('en_US.UTF-8'), '.');
});

// The error box as the windows lay it out (design/message_shortening.h):
// up to 160 units whole; longer, the first 100 and last 50 around " … ",
// never half a pair, and the whole in rows of 500 units that never split
// one. Worked out by hand.
test('the error box shortens a long message and cuts its rows as the windows do', () => {
  const pair = '\u{1F600}';
  const cases = [
    ['ExactlyTheLongestShownWhole', 'a'.repeat(160), 'a'.repeat(160), []],
    ['OneUnitLonger', 'h'.repeat(100) + 'm'.repeat(11) + 't'.repeat(50),
      `${'h'.repeat(100)} … ${'t'.repeat(50)}`, [0, 161]],
    ['PairAtTheHeadsEnd', 'h'.repeat(99) + pair + 't'.repeat(99),
      `${'h'.repeat(99)} … ${'t'.repeat(50)}`, [0, 200]],
    ['PairAtTheTailsStart', 'h'.repeat(149) + pair + 't'.repeat(49),
      `${'h'.repeat(100)} … ${'t'.repeat(49)}`, [0, 200]],
    ['PairAcrossARowsEnd', 'x'.repeat(499) + pair + 'y'.repeat(600),
      `${'x'.repeat(100)} … ${'y'.repeat(50)}`, [0, 499, 999, 1101]],
    // A lone half reaches the core as U+FFFD, as in a computation's text.
    ['LoneHalf', `\ud800${'z'.repeat(200)}`, `\ufffd${'z'.repeat(99)} … ${'z'.repeat(50)}`, [0, 201]],
  ];
  for (const [name, message, shown, rowStarts] of cases) {
    const box = errorBox(message);
    assert.equal(box.shown, shown, name);
    assert.deepEqual([...box.rowStarts], rowStarts, name);
  }
  assert.equal(longestShownMessage, 160);
});

// The sheet functions' tables, which design's tests run too: the module
// reads a result's number in JavaScript, and writes a number cell's text.

test('resultNumber: the double nearest to a result, or none, as design/sheet_cells reads it', async () => {
  const { resultNumber } = await import('../../build/web/orvalis.js');
  const rows = table('sheet_results.tsv');
  assert.ok(rows.length > 10);
  for (const [result, expected] of rows) {
    const number = resultNumber(result, ',');
    if (expected === 'NUM') assert.equal(number, null, result);
    else assert.ok(Object.is(number, Number(expected)), `${result}: ${number}`);
  }
});

test('sheet: a number cell gives what its typed text gives, as in design/sheet_cells', async () => {
  const { sheet } = await import('../../build/web/orvalis.js');
  const rows = table('sheet_numbers.tsv');
  assert.ok(rows.length > 10);
  for (const [number, typed] of rows) {
    assert.deepEqual(sheet('v', Number(number), '1', undefined, ','), sheet('v', typed, '1', undefined, ','), number);
    assert.deepEqual(sheet('v', Number(number), '1', true, ','), sheet('v', typed, '1', true, ','), number);
  }
});

test('decimalMarkOf: the core\'s rule for a separator, by the table the core\'s tests run', async () => {
  const { decimalMarkOf } = await import('../../build/web/orvalis.js');
  const rows = table('decimal_marks.tsv');
  assert.ok(rows.length > 5);
  for (const [separator, mark] of rows) assert.equal(decimalMarkOf(separator), mark, JSON.stringify(separator));
});

// What orvalis-cli gives for one conversion, with ",": [result, message].
function cliLine(op, first, second) {
  const run = spawnSync(nativeCli, ['--decimal-mark', ',', '--batch'], { input: `${op}\t${first}\t${second}\n` });
  return run.stdout.toString('utf8').replace(/\n$/, '').split('\t').slice(3, 5);
}

test('sheet: TRUE is 1 and FALSE 0 in every argument, as Calc\'s and Excel\'s arithmetic take them', async () => {
  const { sheet } = await import('../../build/web/orvalis.js');
  const text = (first, second) => {
    const [result, message] = cliLine('v', first, second);
    return result || message;
  };
  assert.deepEqual(sheet('v', true, 20, true, ','), [[text('1', '20')]]);
  assert.deepEqual(sheet('v', 100, true, true, ','), [[text('100', '1')]]);
  assert.deepEqual(sheet('v', false, 20, true, ','), [[text('0', '20')]]);
  assert.deepEqual(sheet('v', 100, false, true, ','), [[text('100', '0')]]);
  assert.deepEqual(sheet('v', 100, false, undefined, ','), [[{ error: 'divisionByZero' }]]);
  // The third argument: TRUE asks for the text, FALSE for the number.
  assert.deepEqual(sheet('v', 100, 20, false, ','), sheet('v', 100, 20, undefined, ','));
  assert.equal(typeof sheet('v', 100, 20, true, ',')[0][0], 'string');
  assert.deepEqual(sheet('v', [[true], [false]], [[20]], true, ','), [[text('1', '20')], [text('0', '20')]]);
});

// Full-width digits and € take three bytes of UTF-8 for one UTF-16 unit, an
// emoji four for two: each text reaches the core whole, as orvalis-cli reads
// the same bytes.
test('texts of three- and four-byte characters reach the core whole, in the boxes, the batch and the sheet', async () => {
  const { sheet } = await import('../../build/web/orvalis.js');
  for (const text of ['１００', '€', '😀', '１００€😀'.repeat(700), `1${'€'.repeat(5000)}`]) {
    const [, message] = cliLine('v', text, '1');
    assert.equal(message, `'${text}' is not a valid floating point value.`);
    assert.equal(compute('v', text, '1', ',').message, message);
    assert.equal(compute('v', [text.slice(0, 1), text.slice(1)], '1', ',').message, message);
    assert.equal(batch(`v\t${text}\t1\n`, ',', false), `v\t${text}\t1\t\t${message}\n`);
    assert.deepEqual(sheet('v', text, 1, true, ','), [[errorBox(message).shown]]);
    assert.deepEqual(sheet('v', [[text], ['2']], 1, true, ',').map((row) => row[0]),
      [errorBox(message).shown, cliLine('v', '2', '1')[0]]);
  }
});

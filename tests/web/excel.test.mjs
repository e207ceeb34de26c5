// SPDX-License-Identifier: MIT
// The Excel add-in under Node, with stand-ins for Office's CustomFunctions,
// Office and Excel written from Office's published documentation: the
// functions as Excel calls them (matrices in, matrices out) on the known
// conversions and generated lines, as numbers, as texts and over whole
// columns, every result as orvalis-cli gives it; the errors as Excel's
// codes; the decimal mark from what Excel says; the metadata as Microsoft's
// generator writes it from the functions' comments; and the manifest as
// Microsoft's office-addin-manifest reads it back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import officeAddinMock from 'office-addin-mock';
import { knownConversions, table } from './tables.mjs';

const { OfficeMockObject } = officeAddinMock;

const repository = fileURLToPath(new URL('../../', import.meta.url));
const site = `${repository}build/web/`;
const nativeCli = `${repository}build/cli/orvalis-cli`;
const tools = `${repository}web/excel/node_modules/.bin/`;
// The site's address the build was given.
const siteUrl = readFileSync(`${repository}build/CMakeCache.txt`, 'utf8').match(/^ORVALIS_SITE_URL:STRING=(.*)$/m)[1];

// Office's script, as its stand-in gives it.
await import('./office_stand_in.js');
const { associated, ExcelError, officeWith, excelWith } = globalThis.officeStandIn;

await import(`${site}excel/functions.js`);
const { excelFunctions } = await import(`${site}excel/excel_functions.js`);
const module = await import(`${site}orvalis.js`);

// The functions as Excel calls them: ORVALIS.V by its id, "V".
const V = associated.get('V');
const functionOf = { v: associated.get('V'), q: associated.get('Q'), dt: associated.get('DT') };
// A call before Office is ready waits for it.
await V([[1]], [[1]], null);


// orvalis-cli's result and message for each line [op, first, second]; an
// empty text is read as an empty cell, 0, as the functions read it.
function orvalisCli(lines) {
  const input = lines.map(([op, a, b]) => `${op}\t${a || '0'}\t${b || '0'}\n`).join('');
  // Exit code 1 where a line fails.
  const output = spawnSync(nativeCli, ['--decimal-mark', ',', '--batch'], { input, maxBuffer: 1 << 28 })
    .stdout.toString('utf8').split('\n').slice(0, -1);
  assert.equal(output.length, lines.length);
  return output.map((line) => line.split('\t').slice(3, 5));
}

const errorOfKind = { EConvertError: '#VALUE!', EZeroDivide: '#DIV/0!', EInvalidOp: '#NUM!', EOverflow: '#NUM!' };
const errorOfMessage = {
  'Floating point division by zero.': '#DIV/0!',
  'Invalid floating point operation.': '#NUM!',
  'Floating point overflow.': '#NUM!',
};

// What a cell shows: the number nearest to the result, the text, or the
// error value's code.
function shown(value) {
  return value instanceof ExcelError ? value.code : value;
}
function expectedNumber(result, message) {
  if (message !== '') return errorOfMessage[message] ?? '#VALUE!';
  const number = Number(result.replace(',', '.'));
  const nonZero = /[1-9]/.test(result.split('E')[0]);
  // Below the least normal double, 2^-1022, a double shows other digits.
  return !Number.isFinite(number) || (nonZero && Math.abs(number) < 2 ** -1022) ? '#NUM!' : number;
}

test('the known conversions, as numbers and as texts', () => {
  for (const c of knownConversions()) {
    const f = functionOf[c.word];
    const number = shown(f([[c.first]], [[c.second]], null)[0][0]);
    const text = f([[c.first]], [[c.second]], true)[0][0];
    if (c.errorKind === '') {
      assert.equal(number, expectedNumber(c.outcome, ''), c.name);
      assert.equal(text, c.outcome, c.name);
    } else {
      assert.equal(number, errorOfKind[c.errorKind], c.name);
      assert.equal(text, `${c.outcome}.`, c.name);
    }
  }
});

// Generated lines, everyday and hostile, as text cells, and where both
// texts are plain numbers as number cells too.
const lines = ['', ' hostile'].flatMap((kind) => execFileSync(`${repository}bench/generate-lines`,
  ['1000', ...kind.trim() ? [kind.trim()] : []]).toString('utf8').split('\n'))
  .filter((line) => line !== '').map((line) => line.split('\t')).filter((fields) => fields.length === 3);
const plainNumber = (text) => (/^-?[0-9]+(,[0-9]+)?$/.test(text) ? Number(text.replace(',', '.')) : null);
const numberLines = lines.map(([op, a, b]) => [op, plainNumber(a), plainNumber(b)])
  .filter(([, a, b]) => a !== null && b !== null);
// How the add-in reads a number cell: its shortest text, with the mark.
const numberCellText = (number) => module.numberText(number).replace('.', ',');

test('generated lines cell by cell, as texts and as numbers, as orvalis-cli gives them', () => {
  const textExpected = orvalisCli(lines);
  lines.forEach(([op, a, b], k) => {
    const [result, message] = textExpected[k];
    assert.equal(shown(functionOf[op]([[a]], [[b]], null)[0][0]), expectedNumber(result, message), `${op} ${a} ${b}`);
    assert.equal(functionOf[op]([[a]], [[b]], 'PRAVDA')[0][0], message || result, `${op} ${a} ${b}`);
  });
  assert.ok(numberLines.length > 100);
  const numberExpected = orvalisCli(numberLines.map(([op, a, b]) => [op, numberCellText(a), numberCellText(b)]));
  numberLines.forEach(([op, a, b], k) => {
    const [result, message] = numberExpected[k];
    assert.equal(shown(functionOf[op](a, b, null)[0][0]), expectedNumber(result, message), `${op} ${a} ${b}`);
  });
});

test('whole columns in one call, and a single value beside a column', () => {
  for (const op of ['v', 'q', 'dt']) {
    const ofOp = lines.filter(([word]) => word === op);
    const expected = orvalisCli(ofOp);
    const numbers = functionOf[op](ofOp.map(([, a]) => [a]), ofOp.map(([, , b]) => [b]), null);
    const texts = functionOf[op](ofOp.map(([, a]) => [a]), ofOp.map(([, , b]) => [b]), true);
    assert.equal(numbers.length, ofOp.length);
    ofOp.forEach((line, k) => {
      const [result, message] = expected[k];
      assert.deepEqual([shown(numbers[k][0]), texts[k][0]], [expectedNumber(result, message), message || result],
        line.join(' '));
    });
    const beside = orvalisCli(ofOp.map(([, a]) => [op, a, '20']));
    const besideTexts = functionOf[op](ofOp.map(([, a]) => [a]), [['20']], true);
    ofOp.forEach((line, k) => assert.equal(besideTexts[k][0], beside[k][1] || beside[k][0], line.join(' ')));
  }
});

test('errors as Excel error values; empty cells and blank texts as 0', () => {
  const [[divided], [zero], [text], [empty], [blank]] = V([[5], [0], ['x'], [null], ['']], [[0], [0], [1], [5], [5]], null);
  assert.deepEqual([divided.code, zero.code, text.code, empty, blank], ['#DIV/0!', '#NUM!', '#VALUE!', 0, 0]);
  // 10^400 · 3600 / 4186 is beyond the doubles; its text is the window's.
  assert.equal(V([['1E400']], [[1]], null)[0][0].code, '#NUM!');
  assert.equal(V([['1E400']], [[1]], 1)[0][0], '8,6000955566173E399');
});

// Excel's shapes, by the table design's tests run too: an extent of 1
// repeats, otherwise the larger is taken, with #N/A where the smaller has no
// element; each other element what the function gives for its two values.
test('ranges of two shapes as Excel\'s own operators pair them', () => {
  const extents = (field) => field.split('x').map(Number);
  const rows = table('sheet_shapes.tsv');
  assert.ok(rows.length > 5);
  for (const [first, second, , excel, missing] of rows) {
    const [ar, ac] = extents(first);
    const [br, bc] = extents(second);
    // Cell values that tell the elements apart: 10 · row + column, from 1.
    const a = Array.from({ length: ar }, (_, r) => Array.from({ length: ac }, (_, c) => 10 * (r + 1) + c + 1));
    const b = Array.from({ length: br }, (_, r) => Array.from({ length: bc }, (_, c) => 100 * (r + 1) + c + 1));
    for (const asText of [null, true]) {
      const result = V(a, b, asText);
      assert.deepEqual([result.length, result[0].length], extents(excel), `${first} with ${second}`);
      const notAvailable = [];
      result.forEach((row, r) => row.forEach((element, c) => {
        if (element instanceof ExcelError) {
          assert.equal(element.code, '#N/A');
          notAvailable.push(`${r + 1},${c + 1}`);
          return;
        }
        const pair = [a[ar === 1 ? 0 : r][ac === 1 ? 0 : c], b[br === 1 ? 0 : r][bc === 1 ? 0 : c]];
        const [[text]] = orvalisCli([['v', ...pair.map(numberCellText)]]);
        assert.equal(element, asText ? text : expectedNumber(text, ''), `${first} with ${second}: ${r},${c}`);
      }));
      assert.equal(notAvailable.join(' ') || '-', missing, `${first} with ${second}`);
    }
  }
});

// A column crossed with a row makes rows x columns elements: beyond what the
// module's memory holds (2^24 elements, web/sheet_call.h), one #NUM! at once.
test('a whole column crossed with a whole row is one #NUM!, at once', () => {
  const column = Array.from({ length: 8192 }, () => [100]);
  const row = [Array.from({ length: 4096 }, () => 20)];
  const result = V(column, row, null);
  assert.equal(result.length, 1);
  assert.equal(result[0].length, 1);
  assert.equal(result[0][0].code, '#NUM!');
  assert.equal(V(column, row, true)[0][0].code, '#NUM!');
});

// An error cell (handed over as allowErrorForDataTypeAny lets Excel) gives
// its own error value to its row, in both forms, as =A1:A3*2 does; the other
// rows are computed.
test('an error cell of every code stays its row\'s error, the others computed', () => {
  const codes = Object.values(CustomFunctions.ErrorCode);
  assert.equal(codes.length, 7);
  const column = [[100], ...codes.map((code) => [new ExcelError(code)]), [10]];
  for (const asText of [null, true]) {
    const result = V(column, [[20]], asText);
    assert.deepEqual(result.slice(1, -1).map(([element]) => element.code), codes);
    assert.deepEqual([result[0][0], result.at(-1)[0]],
      asText ? ['4,30004777830865', '0,430004777830865'] : [4.30004777830865, 0.430004777830865]);
    // In either argument; the first's error first, as in Excel's arithmetic.
    assert.deepEqual(V([[20]], column, asText).slice(1, -1).map(([element]) => element.code), codes);
    assert.equal(V([[new ExcelError('#REF!')]], [[new ExcelError('#NAME?')]], asText)[0][0].code, '#REF!');
  }
});

// #VALUE! carries the message the window's error box shows for the text,
// shortened as the box shortens a long one; #DIV/0! and #NUM! none.
test('each #VALUE! carries the program\'s message, as orvalis-cli writes it', () => {
  const texts = ['12.5', 'x', '１００', `${'x'.repeat(300)}😀`];
  const expected = orvalisCli(texts.map((text) => ['v', text, '1']));
  const result = V(texts.map((text) => [text]), [[1]], null);
  texts.forEach((text, k) => {
    assert.equal(result[k][0].code, '#VALUE!', text);
    assert.equal(result[k][0].message, module.errorBox(expected[k][1]).shown, text);
  });
  assert.equal(result[0][0].message, "'12.5' is not a valid floating point value.");
  assert.ok(result[3][0].message.length < 200);
  assert.equal(V([[5]], [[0]], null)[0][0].message, undefined);
  assert.equal(V([['1E400']], [[1]], null)[0][0].message, undefined);
});

// Excel.run on Microsoft's office-addin-mock, which, as Excel does, gives
// no property's value before load() and context.sync(): it gives an error's
// text in its place.
function excelMock({ decimalSeparator = ',', useSystemSeparators = true, culture = ',' } = {}) {
  return {
    run: async (batch) => batch(new OfficeMockObject({
      application: {
        decimalSeparator,
        useSystemSeparators,
        cultureInfo: { numberFormat: { numberDecimalSeparator: culture } },
      },
    })),
  };
}

test('the decimal mark Excel shows numbers with', async () => {
  const functions = excelFunctions({ ...module, CustomFunctions });
  const mark = (office, excel) => functions.decimalMark(office, excel);
  for (const excel of [excelWith, excelMock]) {
    // Excel's own separator when it does not use the system's; the culture's otherwise.
    assert.equal(await mark(officeWith(), excel({ decimalSeparator: '.', useSystemSeparators: false, culture: ',' })), '.');
    assert.equal(await mark(officeWith(), excel({ decimalSeparator: '.', useSystemSeparators: true, culture: ',' })), ',');
    assert.equal(await mark(officeWith(), excel({ decimalSeparator: ',', useSystemSeparators: false, culture: '.' })), ',');
    assert.equal(await mark(officeWith(), excel({ decimalSeparator: ',', useSystemSeparators: true, culture: '.' })), '.');
  }
  // Where ExcelApi 1.11 is missing, or fails, the language Office edits in.
  assert.equal(await mark(officeWith({ excelApi11: false, contentLanguage: 'cs-CZ' }), null), ',');
  assert.equal(await mark(officeWith({ excelApi11: false, contentLanguage: 'en-US' }), null), '.');
  assert.equal(await mark(officeWith({ contentLanguage: 'en-GB' }), { run: async () => { throw new Error('no'); } }), '.');
  // A separator of two characters gives ".", by the core's rule.
  assert.equal(await mark(officeWith(), excelWith({ decimalSeparator: ',,', useSystemSeparators: false, culture: ',' })), '.');
  // The mark read texts with: 2.5 · 3600 / (20 · 4186) = 0.10750119445771619...
  assert.equal(functions.compute('v', [['2.5']], [['20']], 1, '.')[0][0], '0.107501194457716');
});

// Office's interface as Microsoft's types for it state (@types/office-js,
// @types/custom-functions-runtime): a property of Office's misspelt fails.
// The module is the add-in's only other import, declared as the add-in
// uses it.
test('the add-in\'s JavaScript type-checks against Microsoft\'s types for Office', () => {
  const work = mkdtempSync(join(tmpdir(), 'orvalis-excel-types-'));
  try {
    mkdirSync(join(work, 'excel'));
    for (const file of ['functions.js', 'excel_functions.js']) {
      copyFileSync(`${site}excel/${file}`, join(work, 'excel', file));
    }
    writeFileSync(join(work, 'orvalis.d.ts'),
      'export function decimalMarkOf(separator: string): string;\n' +
      'export function sheet(op: string, first: unknown, second: unknown, third: unknown, mark: string, ' +
      'errors?: object): unknown[][];\n');
    const run = spawnSync(`${tools}tsc`, ['--noEmit', '--allowJs', '--checkJs', '--target', 'es2022',
      '--module', 'es2022', '--moduleResolution', 'bundler', '--lib', 'es2022,dom',
      '--types', 'office-js,custom-functions-runtime', '--typeRoots', `${repository}web/excel/node_modules/@types`,
      join(work, 'excel', 'functions.js'), join(work, 'excel', 'excel_functions.js')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout + run.stderr);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test('the metadata is what Microsoft\'s generator writes from the functions\' comments', async () => {
  const work = mkdtempSync(join(tmpdir(), 'orvalis-excel-'));
  try {
    for (const [source, shipped] of [[`${site}excel/functions.js`, 'functions.json'],
      [`${repository}build/web-pictures/excel-czech/functions.js`, 'functions-cs.json']]) {
      execFileSync(`${tools}custom-functions-metadata`, ['generate', source, join(work, shipped)], { stdio: 'ignore' });
      // The generator's, and the error cells' option, in both languages.
      const generated = JSON.parse(readFileSync(join(work, shipped), 'utf8'));
      const ours = JSON.parse(readFileSync(`${site}excel/${shipped}`, 'utf8'));
      assert.equal(generated.allowErrorForDataTypeAny, undefined);
      assert.equal(ours.allowErrorForDataTypeAny, true, shipped);
      assert.deepEqual({ ...ours, allowErrorForDataTypeAny: undefined }, { ...generated, allowErrorForDataTypeAny: undefined },
        shipped);
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  const english = JSON.parse(readFileSync(`${site}excel/functions.json`, 'utf8'));
  const czech = JSON.parse(readFileSync(`${site}excel/functions-cs.json`, 'utf8'));
  assert.deepEqual(english.functions.map((f) => f.id), ['V', 'Q', 'DT']);
  assert.deepEqual(czech.functions.map((f) => f.id), ['V', 'Q', 'DT']);
  const [v] = english.functions;
  // Two matrices, required, and the optional third.
  assert.deepEqual(v.parameters.map((p) => [p.name, p.dimensionality ?? 'scalar', p.optional ?? false]),
    [['Q', 'matrix', false], ['dT', 'matrix', false], ['as_text', 'scalar', true]]);
  assert.equal(v.result.dimensionality, 'matrix');
  assert.match(czech.functions[0].description, /^Objemový průtok V \[m3\/hod\]/);
  assert.match(czech.functions[0].parameters[2].name, /^jako_text$/);
});

test('office-addin-manifest reads the manifest back', () => {
  const info = execFileSync(`${tools}office-addin-manifest`, ['info', `${site}excel/manifest.xml`],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const field = (name) => info.match(new RegExp(`^\\s*${name}: (.*)$`, 'm'))?.[1];
  const version = readFileSync(`${repository}CMakeLists.txt`, 'utf8').match(/project\(orvalis VERSION ([0-9.]+)/)[1];
  assert.equal(field('Id'), 'd23b7695-681f-4372-b8b1-fb29e735ce56');
  assert.equal(field('Version'), version);
  assert.equal(field('Type'), 'TaskPaneApp');
  assert.equal(field('Hosts'), 'Workbook');
  assert.equal(field('Permissions'), 'ReadDocument');
  assert.equal(field('Source Location'), `${siteUrl}excel/functions.html`);
  assert.equal(field('Icon Url'), `${siteUrl}excel/icon-32.png`);
  assert.equal(field('AppDomains'), siteUrl);
  // Its functions' script, page and metadata on the same site.
  const manifest = readFileSync(`${site}excel/manifest.xml`, 'utf8');
  for (const url of manifest.matchAll(/(?:DefaultValue|Value)="(https:[^"]*)"/g)) {
    assert.ok(url[1].startsWith(siteUrl) || url[1] === 'https://orvalis.cz/', url[1]);
  }
  assert.match(manifest, /<bt:String id="Functions.Namespace" DefaultValue="ORVALIS"\/>/);
  assert.ok(manifest.includes(`<bt:Override Locale="cs-CZ" Value="${siteUrl}excel/functions-cs.json"/>`));
});

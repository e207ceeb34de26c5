// SPDX-License-Identifier: MIT
// The Excel add-in's functions' metadata, functions.json: what Microsoft's
// custom-functions-metadata writes from the functions' comments, and the
// one option its generator has no comment for, allowErrorForDataTypeAny,
// without which Excel hands a function no error cell, and one bad cell makes
// the whole spilled result one error.
//
//   node web/excel/metadata.mjs FUNCTIONS.js FUNCTIONS.json
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { generateCustomFunctionsMetadata } = require('custom-functions-metadata');

// The metadata of the functions in `source`, as the text of functions.json.
export async function metadata(source) {
  const generated = await generateCustomFunctionsMetadata(source);
  if (generated.errors.length > 0) throw new Error(generated.errors.join('\n'));
  const { allowCustomDataForDataTypeAny, ...rest } = JSON.parse(generated.metadataJson);
  return JSON.stringify({ allowCustomDataForDataTypeAny, allowErrorForDataTypeAny: true, ...rest }, null, 4);
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const [source, target] = process.argv.slice(2);
  writeFileSync(target, await metadata(source));
}

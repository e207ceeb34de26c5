// SPDX-License-Identifier: MIT
// Batch lines off the page's thread: the output of `orvalis-cli --batch`
// for the text it is sent, computed a block of whole lines at a time so it
// can report its progress between blocks.

// The listener is there from the start: a message that arrives while the
// module still loads must not be lost.
const orvalis = import('./orvalis.js');

const kLinesPerBlock = 20000;

addEventListener('message', async ({ data: { text, mark } }) => {
  const { batch } = await orvalis;
  const parts = [];
  let start = 0;
  while (start < text.length) {
    // The end of the block: just after its last LF, or the end of the text.
    let end = start;
    for (let lines = 0; lines < kLinesPerBlock && end < text.length; ++lines) {
      const lf = text.indexOf('\n', end);
      end = lf === -1 ? text.length : lf + 1;
    }
    parts.push(batch(text.slice(start, end), mark, false));
    start = end;
    postMessage({ progress: start / text.length });
  }
  postMessage({ done: parts.join('') });
});

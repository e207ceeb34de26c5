// SPDX-License-Identifier: MIT
// Excel's CSV read as the batch lines orvalis-cli takes, for the batch
// worker: each piece of the input converted in place as it is read.

const kLf = 0x0a;
const kTab = 0x09;
const kSemicolon = 0x3b;
const kQuote = 0x22;

// Excel's CSV as tab-separated fields, one piece at a time: ";" outside
// quotes separates fields; a field may be quoted, "" inside the quotes being
// one quote. A line's end ends its fields, a quote left open included: a
// batch line cannot hold a line break, and so each line reads the same
// whichever part of the input it falls in. Every byte it looks at is ASCII,
// so UTF-8 passes unchanged. No byte becomes more than one, so the piece is
// converted in place.
export class CsvToTabs {
  inQuotes = false;
  atFieldStart = true;
  quoteMayClose = false;

  convert(bytes) {
    const out = bytes;
    let length = 0;
    for (let k = 0; k < bytes.length; ++k) {
      const byte = bytes[k];
      if (this.quoteMayClose) {
        this.quoteMayClose = false;
        if (byte === kQuote) {
          out[length++] = kQuote;
          continue;
        }
        this.inQuotes = false;
      }
      if (this.inQuotes && byte === kLf) {
        this.inQuotes = false;
        this.atFieldStart = true;
        out[length++] = byte;
      } else if (this.inQuotes) {
        if (byte === kQuote) this.quoteMayClose = true;
        else out[length++] = byte;
      } else if (byte === kQuote && this.atFieldStart) {
        this.inQuotes = true;
        this.atFieldStart = false;
      } else {
        this.atFieldStart = byte === kSemicolon || byte === kLf;
        out[length++] = byte === kSemicolon ? kTab : byte;
      }
    }
    return out.subarray(0, length);
  }
}

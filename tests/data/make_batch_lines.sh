#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes batch_lines.tsv: conversions of every kind for comparing the batch
# output of one processor with another's. Seeded, so it is the same file
# every time: everyday values, long mantissas, extreme exponents, subnormal
# and overflowing results, and texts that are no numbers.
set -euo pipefail
cd "$(dirname "$0")"
awk 'BEGIN {
  srand(20061117)
  split("v q dt", ops, " ")
  for (i = 0; i < 4000; i++) {
    print ops[i % 3 + 1] "\t" text() "\t" text()
  }
}
function digits(n,   s, k) { s = ""; for (k = 0; k < n; k++) s = s int(rand() * 10); return s }
function text(   kind, s) {
  kind = int(rand() * 10)
  if (kind < 4) {                       # everyday
    s = int(rand() * 1000)
    if (rand() < 0.5) s = s "," digits(1 + int(rand() * 6))
    return (rand() < 0.1 ? "-" : "") s
  }
  if (kind < 6) return digits(15 + int(rand() * 25)) "," digits(int(rand() * 30))    # long mantissas
  if (kind < 8) return digits(1 + int(rand() * 3)) "E" (rand() < 0.5 ? "-" : "") (4900 + int(rand() * 45))
  if (kind < 9) return "0," digits(int(rand() * 5)) "1E-49" (30 + int(rand() * 20))  # subnormal results
  split("abc|12.5| 7 |1E5000|--1|1,5,|\t|E5|,|-0", odd, "|")
  return odd[1 + int(rand() * 10)]
}' | awk -F'\t' 'NF == 3' >batch_lines.tsv

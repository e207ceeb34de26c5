#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Excel add-in's functions under Node beside the page's batch
# (bench/excel_bench.mjs): a call as Excel makes one for each cell, and one
# call over a column of 10^5 rows; prints the figures, then the ratios
# against their targets.
#   bench/excel.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web >/dev/null
out=$(node bench/excel_bench.mjs)
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$out"; }
awk -v lines="$(value lines)" -v batch="$(value batch_ms)" -v call="$(value call_us)" \
  -v matrix="$(value matrix_ms)" 'BEGIN {
  printf "%d lines of ORVALIS.V, medians of 5: batch() %.1f ms, one call a cell %.3f us a call, one call over the column %.1f ms\n", lines, batch, call, matrix
  printf "a call of one cell: %.3f us (target <= 2)\n", call
  printf "one call over the column / batch(), per line: %.2f (target <= 1.5)\n", matrix / batch
}'

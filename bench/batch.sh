#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvalis-cli --batch on one million generated lines beside the same lines
# through the core in one process, and its peak memory for a million lines
# beside a thousand. Prints the ratios last.
#   bench/batch.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench/generate-lines 1000000 >"$work/million.tsv"
bench/generate-lines 1000 >"$work/thousand.tsv"

cli="$build/cli/orvalis-cli --decimal-mark , --batch"
hyperfine --warmup 2 --runs 10 --export-csv "$work/times.csv" \
  -n in-process "$build/bench/batch_inprocess $work/million.tsv" \
  -n batch "$cli < $work/million.tsv > /dev/null || true" >&2

peak() {  # the median peak resident set size of five runs, in KiB
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M sh -c "$cli < $1 > /dev/null || true" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 3p
}
million=$(peak "$work/million.tsv")
thousand=$(peak "$work/thousand.tsv")

awk -F, -v million="$million" -v thousand="$thousand" '
  NR > 1 { median[$1] = $4 }
  END {
    printf "in-process, 10^6 lines: %.3f s (median)\n", median["in-process"]
    printf "orvalis-cli --batch, 10^6 lines: %.3f s (median)\n", median["batch"]
    printf "peak memory, 10^6 lines: %d KiB; 10^3 lines: %d KiB\n", million, thousand
    printf "batch / in-process time: %.2f (target <= 3)\n", median["batch"] / median["in-process"]
    printf "peak memory 10^6 / 10^3 lines: %.2f (target <= 1.2)\n", million / thousand
  }' "$work/times.csv"

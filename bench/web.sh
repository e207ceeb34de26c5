#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's numbers: the module's and the site's size; batch() on 10^5
# generated lines under Node and in headless chromium beside native
# `orvalis-cli --batch` on the same lines; and the time from navigation to
# the first possible computation, with the module's share of it. Prints the
# ratios last.
#   bench/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web >/dev/null
scripts/install-dependencies nodejs chromium hyperfine
cmake --build build --target orvalis-cli >/dev/null
npm ci --prefix tests/web --no-audit --no-fund >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench/generate-lines 100000 >"$work/lines.tsv"
hyperfine --warmup 2 --runs 10 --export-csv "$work/native.csv" -n native \
  "build/cli/orvalis-cli --decimal-mark , --batch < $work/lines.tsv > /dev/null || true" >&2
native_ms=$(awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$work/native.csv")
node bench/web_bench.mjs "$work/lines.tsv" >"$work/web.txt"
value() { awk -v name="$1" '$1 == name { print $2 }' "$work/web.txt"; }

wasm=$(stat -c %s build/web/orvalis.wasm)
site=$(find build/web -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
awk -v wasm="$wasm" -v site="$site" -v native="$native_ms" -v node="$(value node_batch_ms)" \
    -v page="$(value page_batch_ms)" -v ready="$(value ready_ms)" -v share="$(value module_share)" 'BEGIN {
  printf "orvalis.wasm: %d bytes (%.1f KiB, target <= 64 KiB)\n", wasm, wasm / 1024
  printf "site: %d bytes (%.1f KiB, target <= 200 KiB)\n", site, site / 1024
  printf "batch, 10^5 lines: native orvalis-cli %.1f ms, Node %.1f ms, page %.1f ms (medians)\n", native, node, page
  printf "navigation to first computation: %.1f ms (median of 10), module load + instantiate %.0f %%\n", ready, share * 100
  printf "Node / native per line: %.2f (target <= 3)\n", node / native
  printf "page / native per line: %.2f (target <= 3)\n", page / native
  printf "module share of start: %.2f (target <= 0.5)\n", share
}'

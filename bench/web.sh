#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's numbers: the module's and the site's size; batch() on 10^5
# generated lines under Node and in headless chromium beside native
# `orvalis-cli --batch` on the same lines; the time from navigation to the
# first possible computation, with the module's share of it; the batch
# section on a file of 10^6 everyday lines and on one of 10^6 lines of a
# hostile mix (each beside orvalis-cli on the same file), on a single line
# of 100 MB and on a paste of 10^5 lines; keys and the error
# box on a 10 MB text in a box. Prints the ratios last.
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
bench/generate-lines 1000000 >"$work/million.tsv"
bench/generate-lines 1000000 hostile >"$work/hostile.tsv"
{ printf 'q\t'; head -c 100000000 /dev/zero | tr '\0' '1'; printf '\t10\n'; } >"$work/huge.tsv"
hyperfine --warmup 2 --runs 10 --export-csv "$work/native.csv" -n native \
  "build/cli/orvalis-cli --decimal-mark , --batch < $work/lines.tsv > /dev/null || true" >&2
native_ms=$(awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$work/native.csv")
hyperfine --warmup 1 --runs 5 --export-csv "$work/native-million.csv" -n native-million \
  "build/cli/orvalis-cli --decimal-mark , --batch < $work/million.tsv > /dev/null || true" >&2
native_million_ms=$(awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$work/native-million.csv")
hyperfine --warmup 1 --runs 5 --export-csv "$work/native-hostile.csv" -n native-hostile \
  "build/cli/orvalis-cli --decimal-mark , --batch < $work/hostile.tsv > /dev/null || true" >&2
native_hostile_ms=$(awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$work/native-hostile.csv")
node bench/web_bench.mjs "$work/lines.tsv" "$work/million.tsv" "$work/huge.tsv" "$work/hostile.tsv" >"$work/web.txt"
value() { awk -v name="$1" '$1 == name { sub(/^[^ ]+ /, ""); print }' "$work/web.txt"; }

wasm=$(stat -c %s build/web/orvalis.wasm)
site=$(find build/web -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
budget() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' web/size-budgets.tsv; }
awk -v wasm="$wasm" -v site="$site" -v native="$native_ms" -v node="$(value node_batch_ms)" \
    -v page="$(value page_batch_ms)" -v ready="$(value ready_ms)" -v share="$(value module_share)" \
    -v wasm_budget="$(budget orvalis.wasm)" -v site_budget="$(budget site)" 'BEGIN {
  printf "orvalis.wasm: %d bytes (%.1f KiB, target <= %.0f KiB)\n", wasm, wasm / 1024, wasm_budget / 1024
  printf "site: %d bytes (%.1f KiB, target <= %.0f KiB)\n", site, site / 1024, site_budget / 1024
  printf "batch, 10^5 lines: native orvalis-cli %.1f ms, Node %.1f ms, page %.1f ms (medians)\n", native, node, page
  printf "navigation to first computation: %.1f ms (median of 10), module load + instantiate %.0f %%\n", ready, share * 100
  printf "Node / native per line: %.2f (target <= 3)\n", node / native
  printf "page / native per line: %.2f (target <= 3)\n", page / native
  printf "module share of start: %.2f (target <= 0.5)\n", share
}'
awk -v native="$native_million_ms" -v page="$(value million_file_ms)" -v task="$(value million_longest_task_ms)" \
    -v memory="$(value million_memory_bytes)" -v input="$(value million_input_bytes)" \
    -v paste="$(value paste_longest_key_ms)" -v dialog="$(value box_error_box_ms)" 'BEGIN {
  printf "batch section, 10^6 lines from a file: %.0f ms, orvalis-cli %.0f ms: %.2f (target <= 3)\n", page, native, page / native
  printf "longest main-thread task during it: %d ms (target <= 200)\n", task
  printf "browser memory above the idle page: %.0f MB for %.0f MB of input: %.1f x (target <= 10)\n", memory / 1e6, input / 1e6, memory / input
  printf "paste of 10^5 lines and their run: longest key %d ms (target <= 100)\n", paste
  printf "error box quoting a 10 MB text: %d ms (target <= 100)\n", dialog
}'
awk -v native="$native_hostile_ms" -v page="$(value hostile_file_ms)" -v worst="$(value hostile_worst_file_ms)" \
    -v task="$(value hostile_longest_task_ms)" \
    -v memory="$(value hostile_memory_bytes)" -v input="$(value hostile_input_bytes)" 'BEGIN {
  printf "batch section, 10^6 lines of a hostile mix (%.0f MB): %.0f ms (worst of three %.0f ms), orvalis-cli %.0f ms: %.2f, worst %.2f (target <= 2.5)\n", input / 1e6, page, worst, native, page / native, worst / native
  printf "longest main-thread task in the three runs: %d ms (target <= 100)\n", task
  printf "browser memory above the idle page: %.0f MB: %.1f x (target <= 10)\n", memory / 1e6, memory / input
}'
echo "keys on a 10 MB text (ms, target <= 100 each): $(value box_keys_ms)"
echo "100 MB line: $(value huge_line_ms) ms, $(value huge_line_status), download $(value huge_line_download_bytes) bytes"

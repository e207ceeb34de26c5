#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Orvalis for Windows under Wine, in one run beside Linux: the sizes of the
# programs and the installer; orvalis-cli.exe --batch on 10^5 lines beside the
# Linux orvalis-cli, per line; orvalis.exe from start to its first paint
# beside a minimal Win32 window (xvfb + openbox); keys, clipboard and the
# error box with 1 MiB and 10 MiB in a box. Prints the figures against their
# targets last.
#   bench/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${ORVALIS_WINDOWS_BENCH_ON_DISPLAY:-}" ]; then
  scripts/build-windows >/dev/null
  scripts/build >/dev/null
  scripts/install-dependencies xvfb xauth openbox
  wineserver -k 2>/dev/null || true
  exec env ORVALIS_WINDOWS_BENCH_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
openbox >/dev/null 2>&1 &
openbox_pid=$!
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $openbox_pid; wineserver -k 2>/dev/null || true' EXIT
sleep 1
scripts/wine-prefix
wine=/usr/lib/wine/wine64

# The median of 7 wall-clock times of a command, in milliseconds.
median_ms() {
  local times=()
  for _ in 1 2 3 4 5 6 7; do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
}

size() { stat -c %s "$1"; }
# A download's size budget (packaging/windows/size-budgets.tsv).
budget() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' packaging/windows/size-budgets.tsv; }
exe=$(size build-windows/dist/orvalis.exe)
cli=$(size build-windows/dist/orvalis-cli.exe)
setup=$(size build-windows/dist/orvalis-*-setup.exe)

bench/generate-lines 100000 >"$work/lines.tsv"
: >"$work/empty.tsv"
linux_full=$(median_ms build/cli/orvalis-cli --decimal-mark , --batch "$work/lines.tsv")
linux_empty=$(median_ms build/cli/orvalis-cli --decimal-mark , --batch "$work/empty.tsv")
wine_full=$(median_ms "$wine" build-windows/dist/orvalis-cli.exe --decimal-mark , --batch "$work/lines.tsv")
wine_empty=$(median_ms "$wine" build-windows/dist/orvalis-cli.exe --decimal-mark , --batch "$work/empty.tsv")

# From outside: each program counts as painted once it first waits for input.
window_bench() { "$wine" build-windows/win32/window_bench.exe "$@"; }
window=$(window_bench startup build-windows/dist/orvalis.exe)
minimal=$(window_bench startup build-windows/win32/minimal_window.exe)

awk -v exe="$exe" -v cli="$cli" -v setup="$setup" -v exe_budget="$(budget orvalis.exe)" \
    -v cli_budget="$(budget orvalis-cli.exe)" -v setup_budget="$(budget orvalis-VERSION-setup.exe)" \
    -v lf="$linux_full" -v le="$linux_empty" \
    -v wf="$wine_full" -v we="$wine_empty" -v window="$window" -v minimal="$minimal" 'BEGIN {
  printf "orvalis.exe %d bytes (target <= %d), orvalis-cli.exe %d bytes (target <= %d); installer %d bytes (target <= %d)\n", exe, exe_budget, cli, cli_budget, setup, setup_budget
  printf "--batch, 10^5 lines: Linux %d ms (%d ms with no line), Wine %d ms (%d ms with no line) (medians of 7)\n", lf, le, wf, we
  printf "per line, Wine / Linux: %.2f (target <= 1.5); whole runs: %.2f\n", (wf - we) / (lf - le), wf / lf
  printf "start to first paint under Wine: orvalis.exe %d ms, minimal window %d ms (medians of 7)\n", window, minimal
  printf "orvalis.exe / minimal window: %.2f (target <= 1.2)\n", window / minimal
}'
echo "orvalis.exe, text pasted into a box (each key and the repaint after it, median of 5;"
echo "target: within max(100 ms, 3 x the 10-character box); error box within 1000 ms):"
window_bench input build-windows/dist/orvalis.exe
echo "orvalis.exe's box beside the bare program (bench/bare_text_window_win32.cpp), 10 MiB;"
echo "targets: each key <= 100 ms, copy/cut/paste <= 250 ms, a pass <= 1.5 x the bare program's:"
"$wine" build-windows/win32/window_bench.exe passes build-windows/dist/orvalis.exe build-windows/win32/bare_text_window.exe

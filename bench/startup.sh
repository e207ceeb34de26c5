#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvalis from exec to its first paint beside a minimal Qt Widgets program
# with a window of the same size, both on one virtual X server; and their peak
# memory. Prints the ratios last.
#   bench/startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
scripts/build >/dev/null

if [ -z "${ORVALIS_STARTUP_ON_DISPLAY:-}" ]; then
  exec env ORVALIS_STARTUP_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

hyperfine -N --warmup 3 --runs 30 --export-csv "$work/times.csv" \
  -n orvalis "$build/bench/orvalis_first_paint" -n minimal "$build/bench/minimal_window" >&2

peak() {  # the median peak resident set size of seven runs, in KiB
  for _ in 1 2 3 4 5 6 7; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1; done | sort -n | sed -n 4p
}
orvalis=$(peak "$build/bench/orvalis_first_paint")
minimal=$(peak "$build/bench/minimal_window")

awk -F, -v orvalis="$orvalis" -v minimal="$minimal" '
  NR > 1 { median[$1] = $4 }
  END {
    printf "exec to first paint: orvalis %.1f ms, minimal %.1f ms (medians)\n", 1000 * median["orvalis"], 1000 * median["minimal"]
    printf "peak memory: orvalis %d KiB, minimal %d KiB\n", orvalis, minimal
    printf "start-up time orvalis / minimal: %.2f (target <= 1.3)\n", median["orvalis"] / median["minimal"]
    printf "peak memory orvalis / minimal: %.2f (target <= 1.2)\n", orvalis / minimal
  }' "$work/times.csv"

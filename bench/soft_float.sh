#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ComputeV on the software 80-bit arithmetic beside the x87 unit: the two
# builds' core_bench in turns, on everyday inputs. Prints the ratio last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
cmake --preset soft-float >/dev/null
cmake --build --preset soft-float --target core_bench >/dev/null
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for round in 1 2 3 4 5 6 7; do
  for build in build build-soft; do
    "$build/bench/core_bench" --benchmark_filter='BM_ComputeV/0$' --benchmark_min_time=0.2 \
      --benchmark_format=csv 2>/dev/null | awk -F, -v build="$build" '/BM_ComputeV/ { print build, $3 }'
  done
done >"$times"
median() { awk -v build="$1" '$1 == build { print $2 }' "$times" | sort -n | sed -n 4p; }
x87=$(median build)
soft=$(median build-soft)
awk -v x87="$x87" -v soft="$soft" 'BEGIN {
  printf "ComputeV everyday: x87 %.1f ns, software %.1f ns (medians of 7 turns)\n", x87, soft
  printf "ComputeV software / x87: %.2f (target <= 2)\n", soft / x87
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The core beside glibc in one run of bench/core_bench, repeated and
# interleaved so both sides see the same machine; prints the ratios of the
# medians last.
#   bench/core.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
scripts/build >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/core_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median' >"$out"
awk -F, '
  { gsub(/"/, "", $1); sub(/_median$/, "", $1); ns[$1] = $3 }
  END {
    printf "%-28s %10s %10s %8s  %s\n", "median of 9", "core ns", "glibc ns", "ratio", "target"
    split("ParseNumber StrtoldBaseline 1 FormatNumber SnprintfBaseline 0.5 ComputeV ConversionBaseline 0.5 ComputeQ ConversionBaseline - ComputeDT ConversionBaseline -", t, " ")
    for (input = 0; input <= 1; input++) {
      for (i = 1; i <= 15; i += 3) {
        core = "BM_" t[i] "/" input; base = "BM_" t[i+1] "/" input
        target = input == 0 ? t[i+2] : "-"
        printf "%-28s %10.1f %10.1f %8.2f  %s\n", t[i] (input ? " extreme" : " everyday"), ns[core], ns[base], ns[core] / ns[base], target == "-" ? "" : "<= " target
      }
    }
  }' "$out"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The core beside glibc in one run of bench/core_bench, repeated and
# interleaved so both sides see the same machine; prints the ratios of the
# medians, then the everyday figures in cycles beside the floor: the same
# arithmetic with no text in or out.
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
  { gsub(/"/, ""); sub(/_median$/, "", $1); ns[$1] = $3; digits[$1] = $8 + 0 }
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
    # In cycles of this core, timed by a chain of 1000 dependent additions;
    # the floor is the arithmetic alone (no text in or out): its x87 steps,
    # the context that sets the mode and clears the flags.
    cycle = ns["BM_ThousandCycles"] / 1000
    n = digits["BM_ParseNumber/0"]
    printf "\none cycle: %.3f ns (%.2f GHz)\n", cycle, 1 / cycle
    printf "%-28s %10s %10s %10s\n", "everyday, cycles", "core", "glibc", "floor"
    printf "%-28s %10.0f %10.0f %10.0f\n", "ParseNumber", ns["BM_ParseNumber/0"] / cycle, ns["BM_StrtoldBaseline/0"] / cycle, ns["BM_ParseNumberArithmetic"] / cycle
    printf "%-28s %10.1f %10.1f %10.1f\n", sprintf("  per digit (%.1f a text)", n), ns["BM_ParseNumber/0"] / cycle / n, ns["BM_StrtoldBaseline/0"] / cycle / n, ns["BM_ParseNumberArithmetic"] / cycle / n
    printf "%-28s %10.0f %10.0f %10.0f\n", "ComputeV", ns["BM_ComputeV/0"] / cycle, ns["BM_ConversionBaseline/0"] / cycle, ns["BM_ComputeVArithmetic"] / cycle
    printf "a division in its own context: %.0f cycles exact, %.0f when the inexact flag must be cleared\n", ns["BM_DivisionInContext/0"] / cycle, ns["BM_DivisionInContext/1"] / cycle
  }' "$out"

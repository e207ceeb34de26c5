#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows in one headless LibreOffice (bench/calc_bench.py):
# beside Calc's own formula for the same arithmetic and LibreOffice's
# Analysis add-in (EFFECT_ADD, C++ called through the same per-cell add-in
# path), as a number, as its text and as one array formula over the column;
# prints each median, then the ratios against their targets.
#   bench/calc.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies libreoffice-calc-nogui python3-uno libreoffice-dev >/dev/null
oxt=$(scripts/build-calc)
out=$(/usr/bin/python3 bench/calc_bench.py "$oxt")
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$out"; }
for when in filled opened; do
  echo "10^5 rows, $([ $when = filled ] && echo "just filled down" || echo "saved as .ods and opened again"), medians of 5:"
  for name in calc_formula effect_add orvalis_v orvalis_v_text orvalis_v_array; do
    ms=$(value ${name}_${when}_ms)
    [ -n "$ms" ] && printf '  %-16s %6d ms\n' "$name" "$ms"
  done
done
awk -v calc="$(value calc_formula_filled_ms)" -v effect="$(value effect_add_filled_ms)" \
  -v v="$(value orvalis_v_filled_ms)" -v text="$(value orvalis_v_text_filled_ms)" \
  -v array="$(value orvalis_v_array_filled_ms)" 'BEGIN {
  printf "=ORVALIS.V(B;C) / =EFFECT_ADD(B/1000;C): %.2f (target <= 1.0)\n", v / effect
  printf "=ORVALIS.V(B;C;1) / =EFFECT_ADD(B/1000;C): %.2f (target <= 1.2)\n", text / effect
  printf "{=ORVALIS.V(B1:B100000;C1:C100000)} / =B*3600/(C*4186): %.2f (target <= 2.5)\n", array / calc
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows beside Calc's own formula for the same arithmetic,
# in one headless LibreOffice, just filled down and in the sheet saved and
# opened again; prints the ratios last.
#   bench/calc.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies libreoffice-calc-nogui python3-uno libreoffice-dev >/dev/null
oxt=$(scripts/build-calc)
out=$(/usr/bin/python3 bench/calc_bench.py "$oxt")
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$out"; }
for when in filled opened; do
  awk -v when="$when" -v calc="$(value calc_formula_${when}_ms)" -v orvalis="$(value orvalis_v_${when}_ms)" 'BEGIN {
    printf "10^5 rows, %s: =B*3600/(C*4186) %d ms, =ORVALIS.V(B;C) %d ms (medians of 5); ratio %.2f (target <= 3)\n",
      when == "filled" ? "just filled down" : "saved and opened again", calc, orvalis, orvalis / calc
  }'
done

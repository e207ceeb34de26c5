#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows beside Calc's own formula for the same arithmetic,
# in one headless LibreOffice; prints the ratio last.
#   bench/calc.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies libreoffice-calc-nogui python3-uno libreoffice-dev >/dev/null
oxt=$(scripts/build-calc)
out=$(/usr/bin/python3 bench/calc_bench.py "$oxt")
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$out"; }
awk -v calc="$(value calc_formula_ms)" -v orvalis="$(value orvalis_v_ms)" 'BEGIN {
  printf "10^5 rows recalculated: =B*3600/(C*4186) %d ms, =ORVALIS.V(B;C) %d ms (medians of 5)\n", calc, orvalis
  printf "ORVALIS.V / Calc formula: %.2f (target <= 3)\n", orvalis / calc
}'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Calc component's Windows library, as LibreOffice for Windows loads it:
# it imports from the office's sal3.dll and cppu3.dll and from Windows' own
# KERNEL32.dll and msvcrt.dll, nothing else (no libstdc++, libgcc or
# winpthread DLL that a user's machine lacks), and exports exactly the two
# functions the office's loader calls.
#   component_library_test.sh OBJDUMP orvalis_calc.dll
set -euo pipefail
objdump=$1 library=$2
headers=$("$objdump" -p "$library")
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers" | LC_ALL=C sort)
expected_imports=$'KERNEL32.dll\ncppu3.dll\nmsvcrt.dll\nsal3.dll'
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^\t\[/ { print $NF; next } table { table = 0 }' <<<"$headers" | LC_ALL=C sort)
expected_exports=$'component_getFactory\ncomponent_getImplementationEnvironment'
status=0
[ "$imports" = "$expected_imports" ] || { echo "FAIL: imports:"; echo "$imports"; status=1; }
[ "$exports" = "$expected_exports" ] || { echo "FAIL: exports:"; echo "$exports"; status=1; }
[ $status -eq 0 ] && echo "$(basename "$library"): imports $(tr '\n' ' ' <<<"$imports")and exports $(tr '\n' ' ' <<<"$exports")"
exit $status

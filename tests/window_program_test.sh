#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvalis as a shell meets it, with no display: asked for its version or its
# help it answers on standard output and exits 0; started, it says on
# standard error that there is no display and exits 1. Output and exit code
# are checked together.
#   window_program_test.sh ORVALIS VERSION version|help|no-display
set -uo pipefail
orvalis=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$orvalis" "$@" >"$work/out" 2>"$work/err"
  echo $?
}
case $3 in
  version)
    [ "$(run --version)" = 0 ] || fail "--version exit code $(run --version)"
    [ "$(cat "$work/out")" = "orvalis $version" ] || fail "--version printed: $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "--version wrote to standard error"
    ;;
  help)
    [ "$(run --help)" = 0 ] || fail "--help exit code $(run --help)"
    head -n 1 "$work/out" | grep -q '^Usage: orvalis \[-iconic | -maximized\]$' || fail "--help printed: $(cat "$work/out")"
    [ ! -s "$work/err" ] || fail "--help wrote to standard error"
    ;;
  no-display)
    [ "$(run)" = 1 ] || fail "without a display, exit code $(run)"
    [ ! -s "$work/out" ] || fail "without a display, it wrote to standard output"
    [ "$(head -n 1 "$work/err")" = "orvalis: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." ] ||
      fail "without a display, it said: $(cat "$work/err")"
    ;;
esac
echo "orvalis $3: as expected"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window with 1 MB and 10 MB pasted into a box, under a virtual X server
# with a window manager: paste, idle CPU with the caret blinking, a key press,
# a Tab, the error box and its details, peak memory; then 10^4 error boxes in
# a row beside 10^3; then the 10 MB box's error box and details again with a
# screen reader's accessibility bus on and a client reading the box as a
# screen reader does (bench/screen_reader_client.py). The details are
# measured to the window's first paint of them and, in processor time, to
# the window idle again. Prints the figures against their targets last.
#   bench/huge_input.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
scripts/install-dependencies xvfb xauth openbox dbus at-spi2-core python3-pyatspi

if [ -z "${ORVALIS_HUGE_INPUT_ON_DISPLAY:-}" ]; then
  exec env ORVALIS_HUGE_INPUT_ON_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- "$0" "$@" 2>/dev/null
fi
openbox >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill $openbox_pid' EXIT
sleep 1

for megabytes in 1 10; do
  QT_QPA_PLATFORM=xcb build/bench/huge_input "$megabytes" 2>/dev/null | awk -v mb="$megabytes" '
    { v[$1] = $2 }
    END {
      # The targets are set for 10 MB.
      target = mb == 10
      printf "%d MB in a box:\n", mb
      printf "  paste %d ms; error box shown after %d ms%s; details open in %d ms%s, idle after %d ms of CPU\n",
             v["paste_ms"], v["error_box_ms"], target ? " (target <= 1000)" : "", v["details_ms"],
             target ? " (target <= 1000)" : "", v["details_cpu_ms"]
      printf "  idle CPU %.2f %% of a core%s; key press %.1f ms%s; Tab %d ms\n", v["idle_cpu_percent"],
             target ? " (target < 2)" : "", v["key_ms"], target ? " (target <= 100)" : "", v["tab_ms"]
      printf "  peak memory over the window at rest: %.1f MB, %.1f times the text%s\n", v["peak_growth_kib"] / 1024,
             v["peak_growth_kib"] * 1024 / v["text_bytes"], target ? " (target < 10)" : ""
      printf "  over the whole text selected: a typed key %d ms, the keypad'"'"'s decimal key %d ms%s\n",
             v["typed_over_ms"], v["keypad_over_ms"], target ? " (target: as the typed key)" : ""
      printf "  10^4 error boxes beside 10^3: %+d KiB (target within 1024)\n", v["boxes_growth_kib"]
    }'
done

# The accessibility bus that a screen reader starts, Qt's bridge to it
# forced on, and a client on it reading what appears.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
trap 'kill $openbox_pid $bus_pid' EXIT
sleep 1
/usr/bin/python3 bench/screen_reader_client.py >/dev/null 2>&1 &
client_pid=$!
trap 'kill $openbox_pid $bus_pid $client_pid' EXIT
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb build/bench/huge_input 10 2>/dev/null | awk '
  { v[$1] = $2 }
  END {
    printf "10 MB in a box, a screen reader listening (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1):\n"
    printf "  error box shown after %d ms (target <= 1000); details open in %d ms (target <= 1000),\n",
           v["error_box_ms"], v["details_ms"]
    printf "  the window idle again after %d ms of CPU (target <= 1000)\n", v["details_cpu_ms"]
  }'

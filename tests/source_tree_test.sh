#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source tree as it is meant to be: every source file names its licence,
# every project include names the folder it leans on, and the targets depend
# on each other as the README draws it:
#   extended <- core <- platform <- {ui, cli};  core <- design_text <- design <- ui;
#   core <- c;  core, design_text <- calc_add_in
#   tests/source_tree_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
cd "$source_dir"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# --- Licence ----------------------------------------------------------------
sources=$(git ls-files -- '*.c' '*.cpp' '*.h' '*.py' '*.idl' '*.h.in' '*.1.in' '*.js' '*.mjs' '*.css' '*.html' '*.cmake' \
            'CMakeLists.txt' '*/CMakeLists.txt' 'scripts/*' 'bench/*.sh' '.ci/run')
for file in $sources; do
  grep -q 'SPDX-License-Identifier: MIT' "$file" || fail "$file names no licence (SPDX-License-Identifier)"
done
grep -q '^MIT License$' LICENSE || fail "LICENSE is not the MIT licence"

# --- Includes ---------------------------------------------------------------
bare=$(git grep -n -E '#include "[^/"]+"' -- '*.cpp' '*.h' '*.in' | grep -v '\.moc"' || true)
[ -z "$bare" ] || fail "includes that name no folder:
$bare"

# --- Dependencies between the targets ----------------------------------------
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S . -B "$work/build" --graphviz="$work/graph/deps.dot" >/dev/null
declare -A edges=()
while read -r from to; do
  edges[$from]+=" $to"
done < <(sed -n 's|.*// \([^ ]*\) -> \([^ ]*\)$|\1 \2|p' "$work/graph/deps.dot" | sort -u)

# Everything a target reaches through its links.
reaches() {
  local -A seen=()
  local queue=("$1") next
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    for to in ${edges[$next]:-}; do
      [ -n "${seen[$to]:-}" ] && continue
      seen[$to]=1
      queue+=("$to")
    done
  done
  echo "${!seen[@]}"
}
# expect TARGET MUST_REACH... -- MUST_NOT_REACH...
expect() {
  local target=$1 reached
  shift
  reached=" $(reaches "$target") "
  local must=1
  for name in "$@"; do
    if [ "$name" = "--" ]; then must=0; continue; fi
    if [ $must -eq 1 ] && [[ "$reached" != *" $name "* ]]; then fail "$target does not depend on $name"; fi
    if [ $must -eq 0 ] && [[ "$reached" == *" $name "* ]]; then fail "$target depends on $name"; fi
  done
}
orvalis_targets=(orvalis_extended orvalis_core orvalis_design_rules orvalis_design orvalis_platform orvalis_ui
                 orvalis_cli_lib)
expect orvalis_extended -- "${orvalis_targets[@]:1}" Qt6::Core
expect orvalis_core orvalis_extended -- orvalis_design_rules orvalis_design orvalis_platform orvalis_ui orvalis_cli_lib Qt6::Core
expect orvalis_design_rules orvalis_core -- orvalis_design orvalis_platform orvalis_ui orvalis_cli_lib ZLIB::ZLIB Qt6::Core
expect orvalis_design orvalis_core orvalis_design_rules -- orvalis_platform orvalis_ui orvalis_cli_lib Qt6::Core
expect make_pictures orvalis_design -- orvalis_platform orvalis_ui Qt6::Core
expect orvalis_platform orvalis_core Qt6::Core -- orvalis_design orvalis_ui orvalis_cli_lib Qt6::Gui
expect orvalis_cli_lib orvalis_core -- orvalis_platform orvalis_design orvalis_ui Qt6::Core
expect orvalis-cli orvalis_cli_lib orvalis_platform -- orvalis_ui orvalis_design Qt6::Gui Qt6::Widgets
expect orvalis_ui orvalis_core orvalis_design orvalis_platform Qt6::Widgets -- orvalis_cli_lib
expect orvalis_calc_add_in orvalis_core orvalis_design_rules -- orvalis_design orvalis_platform orvalis_ui orvalis_cli_lib ZLIB::ZLIB Qt6::Core
expect orvalis_c orvalis_core -- orvalis_platform orvalis_design_rules orvalis_design orvalis_ui orvalis_cli_lib Qt6::Core

[ $status -eq 0 ] && echo "source tree: licences, includes and dependencies as drawn"
exit $status

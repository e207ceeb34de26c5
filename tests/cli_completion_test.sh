#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvalis-cli's bash completion, as bash calls it: the operation words, the
# options, a file after --batch, nothing among numbers; and every operation
# word it offers is one orvalis-cli takes.
#   cli_completion_test.sh COMPLETION_FILE ORVALIS_CLI DATA_DIRECTORY
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
cli=$2
cd "$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
complete_words() {  # the completions of the command line "$@", the last word being completed
  COMP_WORDS=(orvalis-cli "$@")
  COMP_CWORD=$#
  _orvalis_cli
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
[ "$(complete_words '')" = "Q V dT dt q v " ] || fail "operations: $(complete_words '')"
[ "$(complete_words v)" = "v " ] || fail "'orvalis-cli v': $(complete_words v)"
[ "$(complete_words --exact d)" = "dT dt " ] || fail "after an option: $(complete_words --exact d)"
[ "$(complete_words --decimal-mark , q)" = "q " ] || fail "after --decimal-mark's value"
[ "$(complete_words --e)" = "--exact " ] || fail "options: $(complete_words --e)"
[ "$(complete_words --batch known_conv)" = "known_conversions.tsv " ] ||
  fail "--batch FILE: $(complete_words --batch known_conv)"
[ "$(complete_words v 10 '')" = "" ] || fail "numbers guessed: $(complete_words v 10 '')"
for word in $(complete_words ''); do
  "$cli" --decimal-mark . "$word" 1 1 >/dev/null || fail "orvalis-cli refuses '$word'"
done
echo "orvalis-cli's completion: operations, options, --batch files"

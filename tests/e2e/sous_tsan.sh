#!/bin/bash
# An end-to-end script on a program built under ThreadSanitizer: any report fails the test,
# resizes and signals included. Each report goes to a file of its own (the program's error
# output is the terminal, which tmux keeps), and the first one ends the program.
#   sous_tsan.sh SCRIPT QUELMAR EXEMPLES SUPPRESSIONS
set -u
script=$1 quelmar=$2 exemples=$3 suppressions=$4
rapports=$(mktemp -d "${TMPDIR:-/tmp}/quelmar-tsan.XXXXXX") || exit 1
trap 'rm -rf "$rapports"' EXIT
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$suppressions log_path=$rapports/rapport"
# Everything runs more slowly: the waits on the screen are longer.
export E2E_DELAI=${E2E_DELAI:-60}
# Where the kernel gives mmap 32 bits of randomness, TSan's memory layout needs it off.
lanceur=()
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  lanceur=(setarch "$(uname -m)" -R)
fi
"${lanceur[@]}" bash "$script" "$quelmar" "$exemples"
statut=$?
if compgen -G "$rapports/rapport*" >/dev/null; then
  for r in "$rapports"/rapport*; do cat "$r" >&2; done
  echo "ÉCHEC : ThreadSanitizer a signalé un problème" >&2
  exit 1
fi
exit $statut

#!/usr/bin/env bash
# Start-up to the first drawn screen, under tmux, for Quelmar and for nano on the same
# machine in the same run; prints the medians and their ratio.
#   bash outils/demarrage.sh [path of quelmar] [runs]
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binaire=${1:-$racine/build/quelmar}
essais=${2:-10}
command -v nano >/dev/null || { echo "nano est nécessaire (apt-get install nano)" >&2; exit 2; }
export LANG=C.UTF-8
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cp "$racine"/exemples/QUEL_0*.DAT "$travail"/

# Milliseconds from the start of the session to the first screen holding the text.
mesurer() {  # command, text to wait for
  local session=demarrage-$$-$RANDOM debut fin
  debut=$(date +%s%N)
  tmux new-session -d -s "$session" -x 80 -y 25 "cd $travail && TERM=tmux-256color $1"
  until tmux capture-pane -p -t "$session" 2>/dev/null | grep -q "$2"; do
    sleep 0.002
    if [ $(( ($(date +%s%N) - debut) / 1000000 )) -gt 10000 ]; then
      tmux kill-session -t "$session" 2>/dev/null; echo 99999; return
    fi
  done
  fin=$(date +%s%N)
  tmux kill-session -t "$session" 2>/dev/null || true
  echo $(( (fin - debut) / 1000000 ))
}

mediane() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

q=(); n=()
for _ in $(seq "$essais"); do
  q+=("$(mesurer "$binaire" "A propos de")")
  n+=("$(mesurer "nano $travail/vide.txt" "GNU nano")")
done
mq=$(printf '%s\n' "${q[@]}" | mediane)
mn=$(printf '%s\n' "${n[@]}" | mediane)
echo "quelmar : ${mq} ms (médiane de $essais)"
echo "nano    : ${mn} ms (médiane de $essais)"
awk -v a="$mq" -v b="$mn" 'BEGIN { if (b > 0) printf "rapport : %.2f\n", a / b }'

#!/usr/bin/env bash
# Start-up to the first drawn screen, under tmux, for Quelmar and for nano on the same
# machine in the same run; prints the medians and their ratio.
#   bash outils/demarrage.sh [path of quelmar] [runs]
# The path is taken from the directory the script is called from. The script fails, with
# the screen it saw, when the program does not start or does not draw its first screen.
# Environment: QUELMAR_DEMARRAGE_DELAI, seconds allowed for one start-up (10 by default).
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
demande=${1:-$racine/build/quelmar}
essais=${2:-10}
delai=${QUELMAR_DEMARRAGE_DELAI:-10}

echec() { echo "demarrage.sh : $*" >&2; exit 1; }

case $essais in '' | *[!0-9]* | 0) echo "demarrage.sh : nombre d'essais invalide : $essais" >&2; exit 2 ;; esac
case $delai in '' | *[!0-9]* | 0) echo "demarrage.sh : délai invalide : $delai (en secondes)" >&2; exit 2 ;; esac
# Resolved before anything changes directory: the program runs in a scratch directory.
binaire=$(realpath -e -- "$demande" 2>/dev/null) || { echo "demarrage.sh : $demande n'existe pas" >&2; exit 2; }
[ -f "$binaire" ] && [ -x "$binaire" ] || { echo "demarrage.sh : $demande n'est pas un exécutable" >&2; exit 2; }
command -v tmux >/dev/null || { echo "demarrage.sh : tmux est nécessaire (apt-get install tmux)" >&2; exit 2; }
command -v nano >/dev/null || { echo "demarrage.sh : nano est nécessaire (apt-get install nano)" >&2; exit 2; }

export LANG=C.UTF-8
unset LC_ALL
travail=$(mktemp -d)
# A tmux server of our own, which keeps a pane whose program ended so that its end is seen.
socket=demarrage-$$
printf 'set -g remain-on-exit on\n' >"$travail/tmux.conf"
tm() { tmux -L "$socket" -f "$travail/tmux.conf" "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; rm -rf "$travail"' EXIT
cp "$racine"/exemples/QUEL_0*.DAT "$travail"/

montrer() {  # screen, file of the standard error: their lines that are not blank
  { sed '/^[[:space:]]*$/d' <<<"$1"; sed '/^[[:space:]]*$/d' "$2" 2>/dev/null; } >&2 || true
}

# Milliseconds from the start of the session to the first screen holding the text; on a
# failure, the reason and the last screen go to standard error and the script stops.
mesurer() {  # name, text to wait for, command and arguments
  local nom=$1 texte=$2 session=s$RANDOM debut fin ecran erreurs statut
  shift 2
  erreurs=$travail/erreurs-$session
  statut=$travail/statut-$session
  debut=$(date +%s%N)
  # Its standard error is kept apart: what a program says as it dies may never reach the pane.
  tm new-session -d -s "$session" -x 80 -y 25 -c "$travail" \
    "env TERM=tmux-256color $(printf '%q ' "$@") 2>$(printf '%q' "$erreurs"); echo \$? >$(printf '%q' "$statut")" ||
    echec "tmux n'a pas pu lancer $nom"
  while :; do
    ecran=$(tm capture-pane -p -t "$session" 2>/dev/null) || ecran=""
    if grep -qF -- "$texte" <<<"$ecran"; then break; fi
    # The status comes from the shell that ran the program: tmux may lose the status of a
    # pane whose program ends at once.
    if [ -s "$statut" ]; then
      montrer "$ecran" "$erreurs"
      echec "$nom s'est terminé (statut $(cat "$statut")) sans afficher « $texte »"
    fi
    if [ $(( ($(date +%s%N) - debut) / 1000000 )) -gt $((delai * 1000)) ]; then
      montrer "$ecran" "$erreurs"
      echec "$nom n'a pas affiché « $texte » en $delai s"
    fi
    sleep 0.002
  done
  fin=$(date +%s%N)
  tm kill-session -t "$session" 2>/dev/null || true
  echo $(( (fin - debut) / 1000000 ))
}

mediane() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

q=(); n=()
for _ in $(seq "$essais"); do
  t=$(mesurer "$binaire" "A propos de" "$binaire") || exit 1
  q+=("$t")
  t=$(mesurer nano "GNU nano" nano "$travail/vide.txt") || exit 1
  n+=("$t")
done
mq=$(printf '%s\n' "${q[@]}" | mediane)
mn=$(printf '%s\n' "${n[@]}" | mediane)
echo "quelmar : ${mq} ms (médiane de $essais)"
echo "nano    : ${mn} ms (médiane de $essais)"
awk -v a="$mq" -v b="$mn" 'BEGIN { if (b > 0) printf "rapport : %.2f\n", a / b }'

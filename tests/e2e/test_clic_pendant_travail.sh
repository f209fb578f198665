#!/bin/bash
# A click made just after the key that starts a long operation, before the progress box shows,
# is dropped: it reaches a window that the box now stands over. F7 (the preview of a program
# long to draw), then at once a click on the list of functions: the preview opens, and no input
# box of the function ever shows, neither over the progress box nor after.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-60}
source "$(dirname "$0")/lib.sh"

# The click sequences (press and release) on the middle of the first place where TEXT stands.
clic_sur() {
  local r=0 l avant x
  while IFS= read -r l; do
    if [[ "$l" == *"$1"* ]]; then
      avant=${l%%"$1"*}
      x=$((${#avant} + ${#1} / 2 + 1))
      printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$x" $((r + 1)) "$x" $((r + 1))
      return
    fi
    r=$((r + 1))
  done <<<"$(e2e_ecran)"
  e2e_echec "« $1 » introuvable à l'écran"
}

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
# Full circles: a preview that outlasts the progress box's 0.2 s by far.
python3 - "$E2E_SCRATCH/CERCLES.CN" <<'PYTHON'
import sys
lignes = ["%", "O1204 (CERCLES)", "N10 G90 G94 G17 G21", "N20 T3 M06", "N30 S4000 M03", "N40 G00 X10. Y0."]
n = 40
for i in range(1000000):
    n += 10
    lignes.append("N%d G02 X10. Y0. I-10. J0. F800." % n)
lignes += ["N%d M05" % (n + 10), "N%d M30" % (n + 20), "%"]
with open(sys.argv[1], "w", newline="") as f:
    f.write("\r\n".join(lignes) + "\r\n")
PYTHON

e2e_demarrer clic_travail "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT CERCLES.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "O1204 (CERCLES)"
e2e_attendre "Initialisation des modes"
clic=$(clic_sur "Initialisation des modes")
e2e_touches F7
_e2e_tmux send-keys -t "$E2E_SESSION" -l "$clic"
e2e_attendre "Arrêter (Échap)"
# Until the preview's window is up, no box of the catalogue.
fin=$(($(date +%s) + E2E_DELAI))
while e2e_ecran | grep -qF "Arrêter (Échap)"; do
  e2e_ecran | grep -qF "Entrez une valeur" && e2e_echec "le clic a agi sous la boîte de progression"
  [ "$(date +%s)" -lt "$fin" ] || e2e_echec "l'aperçu n'a pas fini en $E2E_DELAI s"
  sleep 0.05
done
e2e_attendre "Aperçu du parcours"
e2e_ecran | grep -qF "Entrez une valeur" && e2e_echec "le clic a agi après la boîte de progression"
e2e_touches Escape
e2e_attendre "Choix d'une fonction"
sleep 0.3
e2e_ecran | grep -qF "Entrez une valeur" && e2e_echec "le clic a agi une fois l'aperçu fermé"
# The list still takes its clicks.
_e2e_tmux send-keys -t "$E2E_SESSION" -l "$(clic_sur "Initialisation des modes")"
e2e_attendre "Entrez une valeur"
e2e_touches Escape
e2e_attendre_pas "Entrez une valeur"
e2e_fin
echo "ok"

#!/bin/bash
# The machine's travel, under tmux: the bundled mill's settings without its rule file; F6
# checks the travel alone and says so, reports the move past X once, and Enter on its entry
# closes the window with the program box on the move's axis word.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.CFG "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse course "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "Choix d'une fonction"

for l in "%" "O9020 (COURSE)" "N10 G0 X0 Y0" "N20 G1 X200 F500" "N30 X260 Y10" "N40 X270" \
  "N50 G2 X200 Y10 I-35 J0" "N60 M30"; do
  e2e_texte "$l"
  e2e_touches Enter
done
e2e_attendre "N60 M30"

e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre_pas "Avertissement !"
e2e_touches Enter
e2e_attendre "Vérification terminée : 1 erreur détectée."
e2e_attendre "Pas de fichier de vérification pour cette machine : seule la course est"
e2e_attendre "Le déplacement du bloc N30 (ligne 5) sort de la course en X : X 260"
e2e_attendre "au-delà de 250."

# F8 on the entry, Enter to its block: line 5, the X260 of "N30 X260 Y10".
e2e_touches F8
sleep 0.3
e2e_touches Enter
e2e_attendre_pas "Vérification du programme"
e2e_attendre "L 5 C 5 "

e2e_fin
echo "ok"

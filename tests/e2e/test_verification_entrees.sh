#!/bin/bash
# From the report to the program, under tmux: a Fanuc macro with IF, GOTO and WHILE gives no
# entry about F; F8 in the verification window goes to the first entry, Enter closes the
# window with the program box on its trigger; F8 and Shift+F8 in the main window go to the
# next and previous entries of the kept report.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.VER "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse entrees "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "Choix d'une fonction"

for l in "%" "O9010 (GRILLE)" "N10 #1=0" "N20 T3 M06" "N30 M03 S1500" "N40 M08" \
  "N50 WHILE[#1LT4]DO1" "N60 IF[#1 EQ 1] GOTO 5" "N70 G0 X[#1*10] Y0" "N80 G81 Z-5 R2 F100" \
  "N5 G80" "N90 #1=#1+1" "N100 END1" "N105 G41 D1 X0" "N110 M05" "N120 M30"; do
  e2e_texte "$l"
  e2e_touches Enter
done
e2e_attendre "N120 M30"

e2e_touches F6
e2e_attendre "Avertissement !"
e2e_touches Enter
e2e_attendre_pas "Avertissement !"
e2e_touches Enter
e2e_attendre "Vérification terminée : 2 erreurs détectées."
e2e_attendre "N105 (ligne 14) une fonction G40"
e2e_attendre "M08 (arrosage) située au bloc N40 (ligne"
e2e_ecran | grep -q "fonction F " && e2e_echec "entrée sur F dans une macro : $(e2e_ecran)"

# F8 puts the focus on the first entry; Enter goes to its block.
e2e_touches F8
sleep 0.3
e2e_touches Enter
e2e_attendre_pas "Vérification du programme"
e2e_attendre "L 14 C 6 "

# In the main window: F8 to the next entry, Shift+F8 back.
e2e_touches F8
e2e_attendre "L 6 C 5 "
e2e_touches S-F8
e2e_attendre "L 14 C 6 "

# F6 shows the kept report again, on the entry gone to, without running nor warning.
e2e_touches F6
e2e_attendre "Vérification terminée : 2 erreurs détectées."
e2e_ecran | grep -q "Avertissement" && e2e_echec "avertissement à la réouverture"
e2e_touches Escape
e2e_attendre_pas "Vérification du programme"

e2e_fin
echo "ok"

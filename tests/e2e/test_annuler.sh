#!/bin/bash
# Undo and redo under tmux: typing undone by runs, F4 undone and redone, a catalogue
# insertion undone at one stroke, and Burinex's program box with its own Ctrl+Z.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse annuler "$QUELMAR" "$E2E_SCRATCH"

# Typing, one run per line: Ctrl+Z takes back the last run, then the Enter, then the first.
e2e_texte "N5 G0 X0"
e2e_touches Enter
e2e_texte "N7 G1 X5"
e2e_attendre_programme 1 "N7 G1 X5"
e2e_touches C-z
e2e_attendre_programme 1 ""
e2e_attendre_programme 0 "N5 G0 X0"
e2e_touches C-z
e2e_attendre_ligne 24 "L 1 C 9"
e2e_touches C-z
e2e_attendre_programme 0 ""
# Ctrl+Y gives them back in order.
e2e_touches C-y C-y C-y
e2e_attendre_programme 1 "N7 G1 X5"
e2e_attendre_programme 0 "N5 G0 X0"

# F4, then Ctrl+Z: the old numbers; Ctrl+Y: the new ones again.
e2e_touches F4
e2e_attendre "Ctrl+Z annule cette opération."
e2e_touches o
e2e_attendre_programme 0 "N10 G0 X0"
e2e_attendre_programme 1 "N20 G1 X5"
e2e_touches C-z
e2e_attendre_programme 0 "N5 G0 X0"
e2e_attendre_programme 1 "N7 G1 X5"
e2e_touches C-y
e2e_attendre_programme 0 "N10 G0 X0"
e2e_attendre_programme 1 "N20 G1 X5"

# A catalogue insertion of six blocks, taken back by one Ctrl+Z.
e2e_touches C-End Enter
e2e_attendre "│Fin de programme"
r=$(e2e_ecran | grep -nF -- "│Fin de programme" | head -n 1 | cut -d: -f1)
e2e_clic 5 $((r - 1))
e2e_attendre_programme 7 "%"
e2e_attendre_programme 2 "N30 M5 M9"
e2e_touches C-z
e2e_attendre_programme 2 ""
e2e_attendre_programme 3 ""
e2e_attendre_programme 1 "N20 G1 X5"

# Burinex's program box: its own typing undone by Ctrl+Z while its window is open.
e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"
e2e_attendre "%1(GRAVURE DE TEXTE)"
for _ in 1 2 3 4; do e2e_touches Tab; done
e2e_touches C-End
e2e_texte " M30"
e2e_attendre "%1(GRAVURE DE TEXTE) M30"
e2e_touches C-z
e2e_attendre_pas "%1(GRAVURE DE TEXTE) M30"
e2e_attendre "%1(GRAVURE DE TEXTE)"
e2e_touches C-y
e2e_attendre "%1(GRAVURE DE TEXTE) M30"
# The program box was edited and neither saved nor pasted: Escape asks before closing.
e2e_touches Escape
e2e_attendre "Etes-vous sûr de vouloir quitter Burinex ?"
e2e_touches o
e2e_attendre_pas "Burinex : Gravure"

# Undo brings the caret into view: a change on the first line of a long program, undone
# from its end. A program just opened has nothing to undo.
for i in $(seq 1 60); do printf 'N%d G1 X%d\r\n' $((i * 10)) "$i"; done > "$E2E_SCRATCH/LONG.CN"
e2e_touches C-o
e2e_attendre "Désirez-vous sauvegarder"
e2e_touches n
e2e_attendre "Nom du fichier :"
e2e_texte "LONG.CN"
e2e_touches Enter
e2e_attendre "$E2E_SCRATCH/LONG.CN"
e2e_attendre_programme 0 "N10 G1 X1"
e2e_touches C-z
e2e_attendre_ligne 24 "L 1 C 1   "
e2e_attendre_programme 0 "N10 G1 X1"
# The catalogue list took the focus at the insertion: a click gives it back to the program.
e2e_clic 50 2
e2e_touches End
e2e_texte " F200"
e2e_attendre_programme 0 "N10 G1 X1 F200"
e2e_touches C-End
e2e_attendre_ligne 24 "L 61 C 1"
e2e_attendre_programme 19 "N600 G1 X60"
e2e_touches C-z
e2e_attendre_ligne 24 "L 1 C 10"
e2e_attendre_programme 0 "N10 G1 X1"

e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Désirez-vous sauvegarder"
e2e_touches n
e2e_fin_par_apropos
echo "ok"

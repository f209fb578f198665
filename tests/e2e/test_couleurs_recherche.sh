#!/bin/bash
# The program box under tmux: the words of a block in their colours, and in one colour once
# "Couleurs" is off; the caret's line and column below the box; Shift+F3 finds the next
# occurrence; Ctrl+H replaces them all, and one Ctrl+Z brings them back.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse couleurs "$QUELMAR" "$E2E_SCRATCH"

# Row N of the screen with its colour codes.
ligne_e() { _e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n "$(($1 + 1))p"; }
# The last colour code before the word TEXT on row N: the one it is drawn in.
code_avant() { ligne_e "$1" | sed "s/$2.*//" | grep -o $'\e\\[[0-9;]*m' | tail -n 1 | od -An -c | tr -d ' \n'; }

e2e_texte "N10 G1 X20 F300 (FACE)"
e2e_touches Enter
e2e_texte "N20 G1 X40"
e2e_touches Enter
e2e_texte "N30 G0 Z5"
e2e_attendre_programme 2 "N30 G0 Z5"
sleep 0.2

# A G word and an axis word of the same block, in two colours; the comment in a third.
g=$(code_avant 2 "G1")
x=$(code_avant 2 "X20")
c=$(code_avant 2 "(FACE)")
[ -n "$g" ] && [ -n "$x" ] || e2e_echec "pas de couleur : $(ligne_e 2 | od -c | head)"
[ "$g" != "$x" ] || e2e_echec "G1 et X20 de la même couleur ($g)"
[ "$c" != "$x" ] && [ "$c" != "$g" ] || e2e_echec "le commentaire n'a pas sa couleur"

# "Couleurs" off: the row in one colour, no code between its first and last word.
e2e_touches M-f M-f
e2e_attendre "Couleurs"
e2e_touches c
sleep 0.3
ligne_e 2 | grep -qF "N10 G1 X20 F300 (FACE)" \
  || e2e_echec "la ligne est encore en plusieurs couleurs : $(ligne_e 2 | od -c | head -20)"
# And on again.
e2e_touches M-f M-f
e2e_attendre "Couleurs"
e2e_touches c
sleep 0.3
[ "$(code_avant 2 "G1")" != "$(code_avant 2 "X20")" ] || e2e_echec "les couleurs ne sont pas revenues"

# The caret's line and column, at every move and change.
e2e_attendre_ligne 24 "L 3 C 10   45 / 67 108 864"
e2e_touches Up
e2e_attendre_ligne 24 "L 2 C 10   45 / 67 108 864"
e2e_touches Home
e2e_attendre_ligne 24 "L 2 C 1   45 / 67 108 864"
e2e_texte "/"
e2e_attendre_ligne 24 "L 2 C 2   46 / 67 108 864"
e2e_touches BSpace C-Home
e2e_attendre_ligne 24 "L 1 C 1   45 / 67 108 864"

# F3 finds the first G1, Shift+F3 the second.
e2e_touches F3
e2e_attendre "Rechercher :"
e2e_texte "G1"
e2e_touches Enter
e2e_attendre_pas "Rechercher :"
e2e_attendre_ligne 24 "L 1 C 7"
e2e_touches S-F3
e2e_attendre_ligne 24 "L 2 C 7"
# Ctrl+G as well; past the last one, the start is offered.
e2e_touches C-g
e2e_attendre "Continuer depuis le début ?"
e2e_touches o
e2e_attendre_ligne 24 "L 1 C 7"

# The Edition menu shows Ctrl+H as the key of Remplacer (the toolkit would call it Backspace).
e2e_touches M-e
e2e_attendre "Remplacer..."
e2e_ecran | grep "Remplacer\.\.\." | grep -qF "Ctrl+H" || e2e_echec "Remplacer sans Ctrl+H"
e2e_ecran | grep -qF "Backspace" && e2e_echec "une touche nommée Backspace dans le menu"
e2e_touches Escape
e2e_attendre_pas "Remplacer..."

# Replace all: every G1 becomes G01, the count is told, one Ctrl+Z brings them back.
e2e_touches C-h
e2e_attendre "Remplacer par :"
e2e_texte "G1"
e2e_touches Tab
e2e_texte "G01"
e2e_touches M-t
e2e_attendre "2 remplacements effectués."
e2e_touches Enter
e2e_attendre_pas "2 remplacements effectués."
e2e_touches Escape
e2e_attendre_pas "Remplacer par :"
e2e_attendre_programme 0 "N10 G01 X20 F300 (FACE)"
e2e_attendre_programme 1 "N20 G01 X40"
e2e_touches C-z
e2e_attendre_programme 0 "N10 G1 X20 F300 (FACE)"
e2e_attendre_programme 1 "N20 G1 X40"
e2e_attendre_programme 2 "N30 G0 Z5"

e2e_fin
echo "ok"

#!/bin/bash
# The catalogue under tmux on the bundled mill: a group opened, a function chosen, an answer
# out of bounds asked again, the numbered block at the end of the program; then a level-3
# function inserted and the catalogue back at level 1.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

# Screen row of the first line holding TEXT (fixed string), or nothing.
rang_de() { e2e_ecran | grep -nF -- "$1" | head -n 1 | cut -d: -f1 | awk '{ print $1 - 1 }'; }

# A click on the catalogue entry TEXT (the list is in the left column).
choisir_entree() {
  e2e_attendre "│$1"
  local r
  r=$(rang_de "│$1")
  [ -n "$r" ] || e2e_echec "entrée $1 introuvable"
  e2e_clic 5 "$r"
}

# Types an answer in the input box and presses Enter.
repondre() {
  e2e_attendre "Entrez une valeur pour Quelmar"
  e2e_texte "$1"
  e2e_attendre "$1"
  e2e_touches Enter
}

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer catalogue "$QUELMAR" "$E2E_SCRATCH"

e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Fraiseuse 3 axes"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre "Choix d'une fonction"

# A group of level 1: its functions come in its place, under its title, with Annuler.
choisir_entree "Déplacements"
e2e_attendre "│Déplacement rapide"
e2e_attendre "Annuler"
e2e_attendre_pas "Choix d'une fonction"
e2e_attendre_ligne 6 "Déplacements"

# The list shown has the focus: Enter chooses its first entry, Déplacement rapide.
e2e_touches Enter
e2e_attendre "Position en X"
e2e_attendre "( -500 <= valeur <= 500 )"
# 600 is out of bounds: the same box comes back, its field empty.
e2e_texte "600"
e2e_attendre "600"
e2e_touches Enter
e2e_attendre_pas "600"
e2e_attendre "Position en X"
e2e_attendre "( -500 <= valeur <= 500 )"
repondre "100"
e2e_attendre "Position en Y"
repondre "20"
e2e_attendre "Position en Z"
repondre "/"

# The block, numbered, ends the program; the catalogue is back at level 1.
e2e_attendre_ligne 2 "N10 G0 X100 Y20"
e2e_attendre_ligne 6 "Choix d'une fonction"
e2e_attendre_pas "Annuler"
e2e_attendre "│Début de programme"

# Down to level 3: Outils, Compensation de rayon, Correction à gauche G41.
choisir_entree "Outils"
e2e_attendre "│Compensation de rayon"
choisir_entree "Compensation de rayon"
e2e_attendre "│Correction à gauche G41"
e2e_attendre_ligne 6 "Compensation de rayon"
e2e_attendre "Annuler"
choisir_entree "Correction à gauche G41"
e2e_attendre "Correcteur de rayon"
repondre "5"
e2e_attendre "Position en X"
repondre "/"
e2e_attendre "Position en Y"
repondre "/"

e2e_attendre_ligne 3 "N20 G41 D5"
e2e_attendre_ligne 2 "N10 G0 X100 Y20"
e2e_attendre "Choix d'une fonction"
e2e_attendre "│Début de programme"
e2e_attendre_pas "Annuler"
e2e_attendre_pas "Correction à gauche G41"

# Typed ahead in one write, down to level 4 by the keyboard: the keys after each Enter go to
# the list it opened, whose first entry is lit.
_e2e_tmux send-keys -t "$E2E_SESSION" Home Down Down Enter Down Down Enter Enter
e2e_attendre "│Arc horaire par centre I J"
e2e_attendre_ligne 6 "Sens horaire G2"
e2e_clic 5 23  # Annuler
e2e_attendre "│Début de programme"

# Two input boxes answered in one write: the second answer goes to the second box.
r=$(rang_de "│Début de programme")
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<0;6;$((r + 1))M"$'\e'"[<0;6;$((r + 1))m7"$'\r'"pie"$'\r'
e2e_attendre "O7 (PIE)"

e2e_fin
echo "ok"

#!/bin/bash
# The terminal view under tmux: start-up boxes, the main window and its menus, typing in
# the program box, editor mode, the quit question, and a status of 0 at the end.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_0*.DAT "$E2E_SCRATCH"/
e2e_demarrer fenetres "$QUELMAR" "$E2E_SCRATCH"

# About box with its picture, then the machine choice.
e2e_attendre "A propos de"
e2e_attendre "Système de"
e2e_touches Enter
e2e_attendre "Choix d'une Machine"
e2e_attendre "Fraiseuse 3 axes"
# The machine under the highlight is drawn in colours of its own: from the start, the first
# one, which Enter chooses.
couleurs_avant() {  # TEXT: the colour codes that start the row's entry TEXT
  _e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -F -- "$1" | head -n 1 \
    | sed "s/ $1.*//" | grep -o $'\e\\[[0-9;]*m' | tail -n 2 | tr -d '\n' | od -An -c
}
sleep 0.3
[ "$(couleurs_avant "Fraiseuse 3 axes")" != "$(couleurs_avant "Tour 2 axes")" ] \
  || e2e_echec "la machine choisie n'est pas mise en évidence"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
ecran=$(e2e_ecran)
# The menu bar on row 0, the title on row 1, the catalogue column below.
[[ "$(e2e_ligne 0)" == *"Fichier  Edition  Fonctions  ?"* ]] || e2e_echec "barre de menus"
[[ "$(e2e_ligne 1)" == *"Quelmar  (Fraiseuse 3 axes)"* ]] || e2e_echec "barre de titre"
[[ "$(e2e_ligne 3)" == "Quelmar V1.08F"* ]] || e2e_echec "Titre_2 au rang 1 de la fenêtre"
grep -q "Choix d'une fonction" <<<"$ecran" || e2e_echec "Titre_Liste"

# The program box has the focus: typed text lands in it, accents included.
e2e_texte "N10 G0 X10 Y20"
e2e_touches Enter
e2e_texte "(commentaire éàç)"
e2e_attendre "N10 G0 X10 Y20"
e2e_attendre "(commentaire éàç)"
[[ "$(e2e_ligne 2)" == *"N10 G0 X10 Y20"* ]] || e2e_echec "première ligne du programme au rang 0"
[[ "$(e2e_ligne 3)" == *"(commentaire éàç)"* ]] || e2e_echec "deuxième ligne"
# Backspace removes the last character.
e2e_touches BSpace
e2e_attendre_pas "(commentaire éàç)"
e2e_attendre_ligne 3 "(commentaire éàç"
e2e_texte ")"

# The Edition menu opens with Couper and Copier disabled (no selection); Shift+Home then
# selects, and they are enabled at the next opening.
e2e_touches M-e
e2e_attendre "cHercher"
e2e_touches Escape Escape
e2e_touches S-Home
e2e_touches M-e
e2e_attendre "Coller"
e2e_touches Escape Escape

# Fichier and Fonctions share the access key F: Alt+F again goes on to Fonctions, then
# back to Fichier.
e2e_touches M-f
e2e_attendre "Sauvegarder sous"
e2e_touches M-f
e2e_attendre "Changer de Machine"
e2e_attendre_pas "Sauvegarder sous"
e2e_touches M-f
e2e_attendre "Sauvegarder sous"
e2e_attendre_pas "Changer de Machine"
e2e_touches Escape Escape

# Editor mode (F5): the catalogue column goes, the program box fills the width.
e2e_touches F5
e2e_attendre_pas "Début de programme"
[[ "$(e2e_ligne 2)" == "N10 G0 X10 Y20"* ]] || e2e_echec "le programme à gauche en mode éditeur"
# The keys typed after the one that opens a menu, or after F10, go to the menus even when
# they are read at once.
_e2e_tmux send-keys -t "$E2E_SESSION" M-e Right
e2e_attendre "√ Editeur"
e2e_touches Escape Escape
_e2e_tmux send-keys -t "$E2E_SESSION" F10 Right Right Down
e2e_attendre "√ Editeur"
e2e_touches Escape Escape
# F10 then a menu's access key opens that menu, as Alt+letter does.
e2e_touches F10
sleep 0.2
e2e_touches e
e2e_attendre "Annuler la frappe"
e2e_touches Escape Escape
e2e_attendre_pas "Annuler la frappe"
e2e_touches F5
e2e_attendre "Début de programme"

# Quit: the question, No keeps the program, then Yes asks to save, No, farewell box, end.
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches n
e2e_attendre_pas "Etes-vous sûr"
e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_attendre "Quelmar Ouvrir"
e2e_touches n
e2e_fin_par_apropos
echo "ok"

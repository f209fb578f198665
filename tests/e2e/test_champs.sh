#!/bin/bash
# The dialogs' fields edit like the program box: Ctrl+V pastes the program's clipboard into
# the find field, the file name field and an input box; Ctrl+X and Ctrl+C take a field's
# selection. The file dialog's name field opens empty, whatever was typed at the last call.
# In the program box, Right or Left across a selection stops at its end; Shift with
# Ctrl+Home/End and PgUp/PgDn extends the selection.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse champs "$QUELMAR" "$E2E_SCRATCH"

# ---- Right and Left across a selection.
e2e_texte "ABCDEF"
e2e_touches S-Left S-Left S-Left Right
e2e_texte "_"
e2e_attendre_ligne 2 "ABCDEF_"
e2e_touches Left S-Left S-Left S-Left Left
e2e_texte "("
e2e_attendre_ligne 2 "ABC(DEF_"
# Shift+Ctrl+Home from the end takes the whole text; Shift+Ctrl+End from the start too.
e2e_touches End S-C-Home
e2e_texte "X"
e2e_attendre_ligne 2 "X"
e2e_ligne 2 | grep -qF "ABC" && e2e_echec "Maj+Ctrl+Début n'a pas tout sélectionné"
e2e_touches BSpace
for i in $(seq 1 30); do e2e_texte "L$i"; e2e_touches Enter; done
e2e_attendre "L30"
# Shift+PgUp from the end (the empty line after L30): a page of rows up, to the start of
# L11; all of it is replaced.
e2e_touches C-End S-PPage
e2e_texte "Z"
e2e_attendre_ligne 12 "Z"
[ "$(e2e_programme 9)" = "L10" ] || e2e_echec "Maj+PgPréc : « $(e2e_programme 9) » avant Z"
e2e_ecran | grep -qF "L11" && e2e_echec "Maj+PgPréc n'a pas étendu la sélection"
e2e_touches C-Home S-C-End
e2e_texte "250"
e2e_attendre_ligne 2 "250"
e2e_ecran | grep -qF "L1" && e2e_echec "Maj+Ctrl+Fin n'a pas tout sélectionné"

# ---- The program's clipboard: "250" copied from the program box (Ctrl+C of the menu).
e2e_touches S-Home C-c
# The find field: Ctrl+V, then Enter finds it (from the selection's start).
e2e_touches F3
e2e_attendre "Rechercher :"
e2e_touches C-v
e2e_attendre "Rechercher : 250"
# Ctrl+X on the field's selection empties it; Ctrl+V brings it back.
e2e_touches S-Home C-x
e2e_attendre_pas "Rechercher : 250"
e2e_touches C-v
e2e_attendre "Rechercher : 250"
e2e_touches Enter
e2e_attendre_pas "Rechercher :"
e2e_ecran | grep -qF "Non trouvé" && e2e_echec "250 n'a pas été trouvé"

# ---- The file dialog: the name field takes the clipboard, and opens empty the next time.
# (Open asks first about the changed program: Non.)
ouvrir() {
  e2e_touches C-o
  e2e_attendre "Désirez-vous sauvegarder le programme CN actuel?"
  e2e_touches n
  e2e_attendre "Nom du fichier :"
}
ouvrir
rang=$(e2e_ecran | grep -n "Nom du fichier :" | cut -d: -f1)
champ() { local l; l=$(e2e_ligne "$rang"); l=${l:10:28}; printf '%s' "${l%"${l##*[! ]}"}"; }
[ -z "$(champ)" ] || e2e_echec "nom au premier appel : « $(champ) »"
e2e_touches C-v
e2e_texte ".CN"
e2e_attendre "250.CN"
e2e_touches Escape
e2e_attendre_pas "Nom du fichier :"
ouvrir
sleep 0.3
[ -z "$(champ)" ] || e2e_echec "le nom tapé au dernier appel est resté : « $(champ) »"
e2e_touches Escape
e2e_attendre_pas "Nom du fichier :"

# ---- An input box: Déplacement rapide, X pasted (250, within its bounds).
e2e_touches Tab Home Down Down Enter
e2e_attendre "│Déplacement rapide"
e2e_touches Enter
e2e_attendre "Position en X"
e2e_touches C-v
e2e_attendre "250"
e2e_touches Enter
e2e_attendre "Position en Y"
e2e_texte "/"
e2e_touches Enter
e2e_attendre "Position en Z"
e2e_texte "/"
e2e_touches Enter
e2e_attendre "N10 G0 X250"
e2e_fin
echo "ok"

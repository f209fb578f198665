#!/bin/bash
# The screen shows which control has the keys, under tmux-256color, xterm-256color and linux:
# the terminal cursor only in the program box or a field, the focused button drawn in its
# colours reversed, the entry Enter chooses lit from the start. Escape in a lower catalogue
# list goes back to level 1; in editor mode Annule, covered by the program, takes neither the
# focus nor its access key; a value out of bounds rings as its box comes back.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# Screen places: the program box from column 42 of row 2; Liste_Fct1's entries from row 8,
# column 1; Annule on rows 21 to 23, its caption on row 22.
PROGRAMME="1 42 2"

for terminal in tmux-256color xterm-256color linux; do
  E2E_TERM=$terminal e2e_demarrer_fraiseuse "focus_${terminal%%-*}" "$QUELMAR" "$E2E_SCRATCH"
  e2e_attendre_curseur "$PROGRAMME"
  premiere=$(e2e_attributs 1 8)
  [ "$premiere" != "$(e2e_attributs 1 9)" ] || e2e_echec "$terminal : la première entrée n'est pas éclairée"

  # Tab to the list: no cursor, the lit entry drawn otherwise now that the list has the keys.
  e2e_touches Tab
  e2e_attendre_curseur 0
  sleep 0.2
  [ "$(e2e_attributs 1 8)" != "$premiere" ] || e2e_echec "$terminal : la liste focalisée ne se voit pas"
  [ "$(e2e_attributs 1 8)" != "$(e2e_attributs 1 9)" ] || e2e_echec "$terminal : plus d'entrée éclairée"

  # Down twice from the lit entry: Déplacements (the third), opened by Enter.
  e2e_touches Down Down Enter
  e2e_attendre "│Déplacement rapide"
  e2e_attendre_ligne 6 "Déplacements"
  e2e_attendre_curseur 0
  # Tab to Annule: still no cursor, its inside drawn reversed against its frame.
  e2e_touches Tab
  sleep 0.3
  e2e_attendre_curseur 0
  cadre=$(e2e_attributs 1 22) interieur=$(e2e_attributs 5 22)
  [ "${cadre#fg=}" != "$cadre" ] || e2e_echec "$terminal : Annule n'est pas dessiné"
  fg_cadre=${cadre#fg=} fg_cadre=${fg_cadre%% *} bg_cadre=${cadre#* bg=} bg_cadre=${bg_cadre%% *}
  [ "$interieur" = "fg=$((bg_cadre - 10)) bg=$((fg_cadre + 10))" ] \
    || e2e_echec "$terminal : Annule focalisé « $interieur », cadre « $cadre »"
  # Tab back to the program box: the cursor comes back in it.
  e2e_touches Tab
  e2e_attendre_curseur "$PROGRAMME"
  # Escape in the level-2 list is Annule.
  e2e_touches Tab
  e2e_attendre_curseur 0
  e2e_touches Escape
  e2e_attendre_ligne 6 "Choix d'une fonction"
  e2e_attendre_pas "Annuler"
  e2e_attendre "│Début de programme"
  e2e_fin
done

# ---- Editor mode at level 2: Annule stays hidden, Tab and Alt+A do not reach it.
e2e_demarrer_fraiseuse focus_editeur "$QUELMAR" "$E2E_SCRATCH"
e2e_touches Tab Down Down Enter
e2e_attendre "│Déplacement rapide"
e2e_touches F5
e2e_attendre_pas "Annuler"
e2e_touches Tab
sleep 0.3
e2e_attendre_curseur "1 0 2"
e2e_touches M-a
e2e_texte "a"
e2e_attendre_ligne 2 "a"
e2e_touches F5
e2e_attendre "Annuler"
e2e_attendre_ligne 6 "Déplacements"
e2e_touches BSpace

# ---- The bell: 600 is out of X's bounds, the box comes back with a ring; 100 is taken.
cloches=$E2E_SCRATCH/cloches
e2e_compter_cloches "$cloches"
# Leaving the editor mode showed Liste_Fct1: Déplacements, then its first entry.
e2e_touches Tab
e2e_attendre_curseur 0
e2e_touches Home Down Down Enter
e2e_attendre "│Déplacement rapide"
e2e_touches Enter
e2e_attendre "Position en X"
e2e_texte "600"
e2e_attendre "600"
e2e_touches Enter
e2e_attendre_pas "600"
e2e_attendre "( -500 <= valeur <= 500 )"
fin=$(($(date +%s) + E2E_DELAI))
while [ ! -s "$cloches" ] && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
[ "$(grep -c cloche "$cloches")" = 1 ] || e2e_echec "sonneries : $(grep -c cloche "$cloches")"
e2e_texte "100"
e2e_touches Enter
e2e_attendre "Position en Y"
sleep 0.3
[ "$(grep -c cloche "$cloches")" = 1 ] || e2e_echec "une valeur prise a sonné"
e2e_touches Escape
e2e_attendre_pas "Position en Y"

# ---- Burinex: from the text to engrave, Tab to Graver hides the cursor and lights the button.
e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"
for essai in 1 2 3 4 5 6 7 8; do
  [ "$(e2e_curseur)" = "1 18 13" ] && break
  e2e_touches Tab
  sleep 0.3
done
e2e_attendre_curseur "1 18 13"
avant=$(e2e_attributs 60 14)
e2e_touches Tab
e2e_attendre_curseur 0
sleep 0.2
[ "$(e2e_attributs 60 14)" != "$avant" ] || e2e_echec "Graver focalisé ne se voit pas"
e2e_fin
echo "ok"

#!/bin/bash
# The whole terminal under tmux: at 120 x 40 the program box takes what the catalogue column
# leaves, again after a resize to 100 x 30 and back, and in editor mode all of it. On the
# screen: a tab drawn to column 8 and ^Z in the ink of what is disabled, the text unchanged;
# "*" for a changed program and the save's message for a few seconds in the indicator row;
# Ctrl+T and FILE:LINE putting the caret on a line; F4 on a program without blocks saying so.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
# A LinuxCNC subroutine, indented by tabs, ended by a ^Z: no numbered block.
contenu=$'o100 sub\r\n\tG1 X10 F200\r\n\tG0 Z5\r\no100 endsub\r\nM2\r\n\x1a'
printf '%s' "$contenu" > "$E2E_SCRATCH/SOUS.CN"
avant=$(e2e_octets "$E2E_SCRATCH/SOUS.CN")

# FILE:LINE, the file existing and FILE:LINE not: opened with the caret on line 3.
e2e_demarrer plein "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT SOUS.CN:3
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre "L 3 C 1"

# rows ROW_UP ROW_DOWN ROW_INDICATOR COL_BAR: the program box's scroll bar and the indicator
# row where the screen's size puts them.
place() {
  local haut=$1 bas=$2 indicateur=$3 colonne=$4
  local ligne
  e2e_attendre_ligne "$indicateur" "L 3 C 1"
  ligne=$(e2e_ligne "$haut")
  [ "${ligne:$colonne:1}" = "▲" ] || e2e_echec "▲ pas en colonne $colonne du rang $haut"
  ligne=$(e2e_ligne "$bas")
  [ "${ligne:$colonne:1}" = "▼" ] || e2e_echec "▼ pas en colonne $colonne du rang $bas"
}
place 2 22 24 78
for taille in "120 40" "100 30" "120 40"; do
  read -r l h <<<"$taille"
  _e2e_tmux resize-window -t "$E2E_SESSION" -x "$l" -y "$h"
  # The box from column 42 to the last but one, from row 2 to the row above the indicator.
  e2e_attendre_ligne $((h - 1)) "L 3 C 1"
  place 2 $((h - 3)) $((h - 1)) $((l - 2))
done
# Editor mode: the box from the left edge, still the screen's size.
e2e_touches F5
e2e_attendre_pas "Choix d'une fonction"
[[ "$(e2e_ligne 2)" == "o100 sub"* ]] || e2e_echec "mode éditeur : « $(e2e_ligne 2) »"
place 2 37 39 117
e2e_touches F5
e2e_attendre "Choix d'une fonction"

# The tab reaches column 8 of the box, and the caret after it stands there; C counts one.
e2e_touches Home Right
e2e_attendre "L 3 C 2"
boite() { local l; l=$(e2e_ligne "$1"); printf '%s' "${l:42}"; }  # ROW: the box's part of it
[ "$(boite 4)" = "        G0 Z5" ] || e2e_echec "tabulation : « $(boite 4) »"
[ "$(e2e_curseur)" = "1 50 4" ] || e2e_echec "curseur après la tabulation : $(e2e_curseur)"
# ^Z as a mark in the ink of what is disabled (dark grey), the box's letters in its own.
[ "$(boite 7)" = "^Z" ] || e2e_echec "^Z : « $(boite 7) »"
[[ "$(e2e_attributs 42 7)" == *"fg=90"* ]] || e2e_echec "^Z pas en gris : $(e2e_attributs 42 7)"
[[ "$(e2e_attributs 42 6)" != *"fg=90"* ]] || e2e_echec "M2 en gris : $(e2e_attributs 42 6)"

# F4 without numbered blocks: said at once, nothing asked, nothing changed.
e2e_touches F4
e2e_attendre "Aucun bloc numéroté : rien à renuméroter."
e2e_attendre "Shift+F4 numérote aussi les lignes sans numéro."
e2e_ecran | grep -qF "Souhaitez-vous continuer" && e2e_echec "F4 a posé sa question"
e2e_touches Enter
e2e_attendre_pas "Aucun bloc"
[ "$(boite 4)" = "        G0 Z5" ] || e2e_echec "F4 a changé le texte : « $(boite 4) »"
e2e_attendre "L 3 C 2"
e2e_ecran | grep -qF "* L" && e2e_echec "programme marqué changé par F4"

# Changed: the "*" in the indicator row; saved: the message, never a box, then the place again.
e2e_texte "X"
e2e_attendre "* L 3 C 3"
e2e_touches BSpace
e2e_attendre "* L 3 C 2"
e2e_touches C-s
# In the indicator row, the last of the screen, not in a box.
e2e_attendre_ligne 39 "Programme enregistré : SOUS.CN (50 octets)"
e2e_attendre_pas "Programme enregistré" 10
e2e_attendre "L 3 C 2"
e2e_ecran | grep -qF "* L" && e2e_echec "toujours marqué changé après la sauvegarde"
[ "$(e2e_octets "$E2E_SCRATCH/SOUS.CN")" = "$avant" ] || e2e_echec "le texte a changé à l'écriture"

# Ctrl+T: the number of lines in the prompt; the caret to line 5, then to block N... absent.
e2e_touches C-t
e2e_attendre "Aller à la ligne"
e2e_attendre "Numéro de ligne, de 1 à 6, ou N suivi d'un numéro de bloc (N120) :"
e2e_texte "5"
e2e_touches Enter
e2e_attendre_pas "Numéro de ligne"
e2e_attendre "L 5 C 1"
e2e_touches C-t
e2e_attendre "Numéro de ligne"
e2e_texte "N40"
e2e_touches Enter
e2e_attendre "Aucun bloc N40 dans le programme."
e2e_touches Enter
e2e_attendre_pas "Aucun bloc N40"
e2e_attendre "L 5 C 1"

e2e_fin
echo "ok"

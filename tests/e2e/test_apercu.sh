#!/bin/bash
# The toolpath preview under tmux: open a program that mills a 50 mm square, F7 draws it in
# braille with its extents 0 to 50; the keys zoom it and turn the view; Escape gives the main
# window back. Then in Burinex: a font, a size, a word engraved, F7 draws the letters' strokes,
# and Escape goes back to Burinex. Last, under TERM=linux, whose console fonts lack braille,
# the square is drawn in plain characters.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/BATON.GRV "$E2E_SCRATCH"/
printf '%s\r\n' "%" "(POCHE CARREE 50 MM)" "N10 G90 G17 G0 X0 Y0 Z5" "N20 G1 Z-2 F200" \
  "N30 X50 F500" "N40 Y50" "N50 X0" "N60 Y0" "N70 G0 Z5" "N80 M30" > "$E2E_SCRATCH/CARRE.CN"

# Rows of the drawing (screen rows 2 to 18) that hold a braille pattern.
rangees_braille() {
  e2e_ecran | sed -n '3,19p' | LC_ALL=C.UTF-8 grep -cP '[\x{2801}-\x{28ff}]'
}
attendre_braille() {  # attendre_braille MIN: until at least MIN rows show braille
  local fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    [ "$(rangees_braille)" -ge "$1" ] && return 0
    sleep 0.02
  done
  e2e_echec "moins de $1 rangées en braille"
}

e2e_demarrer_fraiseuse apercu "$QUELMAR" "$E2E_SCRATCH"

e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_texte "CARRE.CN"
e2e_touches M-o
e2e_attendre "$E2E_SCRATCH/CARRE.CN"
e2e_attendre "N80 M30"

e2e_touches F7
e2e_attendre "Aperçu du parcours"
e2e_attendre "Etendue   X 0 à 50   Y 0 à 50   Z -2 à 5"
e2e_attendre "Travail 207 mm en 26 s   Rapide 12 mm"
e2e_attendre "Vue XY : X vers la droite, Y vers le haut"
# The square fills the drawing's height: its sides are braille on every row.
attendre_braille 17
# Zoomed in, its corners leave the drawing; fitted again with 0, they are back.
e2e_touches + + +
fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
while [ "$(rangees_braille)" -ne 0 ] && [ "$(date +%s%N)" -lt "$fin" ]; do sleep 0.02; done
[ "$(rangees_braille)" = 0 ] || e2e_echec "le zoom n'a pas agrandi le carré"
e2e_touches 0
attendre_braille 17
# Seen from the front, the plunge and the bottom of the pocket.
e2e_touches Tab
e2e_attendre "Vue XZ : X vers la droite, Z vers le haut"
# From block to block: the caret's line has no move, PgDn goes to the next that moves.
e2e_attendre "Ligne 1 : % (sans mouvement)"
e2e_touches PageDown
e2e_attendre "Ligne 3 : N10 G90 G17 G0 X0 Y0 Z5"
e2e_touches PageDown PageDown PageUp
e2e_attendre "Ligne 4 : N20 G1 Z-2 F200"
# Enter goes back to the program.
e2e_touches Enter
e2e_attendre_pas "Aperçu du parcours"
e2e_attendre "N80 M30"
e2e_touches F7
e2e_attendre "Ligne 4 : N20 G1 Z-2 F200"

e2e_touches Escape
e2e_attendre_pas "Aperçu du parcours"
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre "N80 M30"

# Burinex: the font, a unit of 0.5 mm, the word, the program.
e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"
e2e_clic 62 3    # Choisir la police
e2e_attendre "Nom du fichier :"
e2e_attendre "BATON.GRV"
e2e_texte "BATON.GRV"
e2e_touches M-o
e2e_attendre "$E2E_SCRATCH/BATON.GRV"
e2e_clic 62 7    # Modifier la taille
e2e_attendre "Modifier la taille de la police"
e2e_texte "0.5"
e2e_touches Enter
e2e_attendre "Echelle : 1 unité = .5   mm."
e2e_clic 20 13   # Texte_a_graver
e2e_texte "LIT"
e2e_attendre " Texte à graver : LIT"
e2e_clic 62 14   # Graver le texte
e2e_attendre "N10 G59 X0 Y0"

# F7 from the program box: the three letters side by side, 3 mm high, the tool at Z0 and Z1.
e2e_touches F7
e2e_attendre "Aperçu du parcours"
e2e_attendre "Etendue   X 0 à 8   Y 0 à 3   Z 0 à 1"
attendre_braille 15
# The T's bar: a stroke across the top right of the drawing.
e2e_ecran | sed -n '3,5p' | LC_ALL=C.UTF-8 grep -qP '[\x{2801}-\x{28ff}]{8}' \
  || e2e_echec "la barre du T n'est pas dessinée"
e2e_touches Escape
e2e_attendre_pas "Aperçu du parcours"
e2e_attendre "Burinex : Gravure en commande numérique"
e2e_attendre "N10 G59 X0 Y0"
e2e_fin

E2E_TERM=linux e2e_demarrer_fraiseuse apercu-linux "$QUELMAR" "$E2E_SCRATCH"
e2e_touches C-o
e2e_attendre "Nom du fichier :"
e2e_texte "CARRE.CN"
e2e_touches M-o
e2e_attendre "N80 M30"
e2e_touches F7
e2e_attendre "Etendue   X 0 à 50   Y 0 à 50   Z -2 à 5"
e2e_attendre "|--------------------------------|"
[ "$(rangees_braille)" = 0 ] || e2e_echec "du braille sous TERM=linux"
e2e_touches Escape
e2e_attendre_pas "Aperçu du parcours"
echo "apercu : OK"

#!/bin/bash
# Burinex with the bundled HERSHEY font, as a French workshop uses it: a file that is not a
# font gets one warning naming it; the font's whole set shows over the rows of its label,
# and a long font name wraps over the three rows of its own; a size of 0 is refused and
# 0,125 is read with its decimals; an accented text with parentheses is engraved, its
# comment writing them [ and ].
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
ATELIER="$E2E_SCRATCH/Polices de gravure atelier 2026"
mkdir -p "$ATELIER"
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/HERSHEY.GRV "$ATELIER"/
printf 'Liste des outils\r\nfraise 2 tailles\r\n\r\nforet 6,8\r\n' > "$ATELIER/NOTES.GRV"

CHOISIR_POLICE="62 3"
MODIFIER_TAILLE="62 7"
GRAVER="62 14"

# A click sent while the window settles after a box may be lost: it is sent again until
# the dialog shows.
cliquer_jusqua() {  # COL ROW TEXT
  local essai
  for essai in 1 2 3 4 5; do
    e2e_clic "$1" "$2"
    if (e2e_attendre "$3" 2) 2>/dev/null; then return 0; fi
  done
  e2e_attendre "$3"
}

choisir() {
  cliquer_jusqua $CHOISIR_POLICE "Nom du fichier :"
  e2e_texte "$1"
  e2e_touches M-o
  e2e_attendre_pas "Nom du fichier :"
}

e2e_demarrer_fraiseuse polices "$QUELMAR" "$ATELIER"
e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"

# Not a font: one warning, which names the file.
choisir NOTES.GRV
e2e_attendre "Erreur sur Burinex"
e2e_attendre "n'est sans doute pas une police de gravure"
ecran=$(e2e_ecran)
grep -qF "NOTES.GRV" <<<"$ecran" || e2e_echec "l'avertissement ne nomme pas le fichier"
e2e_touches Enter
e2e_attendre_pas "Erreur sur Burinex"

# The font: its name over the rows of nom_police (screen rows 2 to 4, columns 11 to 55),
# its characters over those of Liste_car (rows 9 to 12, columns 16 to 76).
choisir HERSHEY.GRV
e2e_attendre "Largeur : 22   unités ="
e2e_attendre_ligne 9 "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
e2e_attendre_ligne 10 "abcdefghijklmnopqrstuvwxyz{|}~àâäçéèêëîïôöùûüÿÀÂÄÇÉÈÊËÎÏÔ"
e2e_attendre_ligne 11 "ÖÙÛÜ°Øø±µ²³×½¼"
nom=""
for r in 2 3 4; do l=$(e2e_ligne $r); nom+=${l:11:45}; done
attendu="$ATELIER/HERSHEY.GRV"
[ "${nom// /}" = "${attendu// /}" ] || e2e_echec "nom de la police coupé : « $nom »"
[ -n "$(e2e_ligne 3 | cut -c12-56 | tr -d ' ')" ] || e2e_echec "le nom n'a pas été replié"

# The size: 0 is refused and the scale stays empty; 0,125 is 0.125.
e2e_clic $MODIFIER_TAILLE
e2e_attendre "Modifier la taille de la police"
e2e_texte "0"
e2e_touches Enter
e2e_attendre "La taille « 0 » est refusée"
e2e_touches Enter
e2e_attendre_pas "est refusée"
e2e_attendre "Echelle : 1 unité =      mm."
cliquer_jusqua $MODIFIER_TAILLE "Modifier la taille de la police"
e2e_texte "0,125"
e2e_touches Enter
e2e_attendre "Echelle : 1 unité = .125 mm."
e2e_attendre "Largeur : 22   unités = 2.75 mm."
e2e_attendre "Hauteur : 32   unités = 4    mm."

# An accented text with a diameter and parentheses.
# Tab goes round the controls until the caret stands in the text box (row 13).
e2e_tab_jusqua_rang 13 Texte_a_graver
e2e_texte "Ø 12 ±0,05 (Révision A)"
e2e_attendre " Texte à graver : Ø 12 ±0,05 (Révision A)"
e2e_clic $GRAVER
e2e_attendre "( Texte : Ø 12 ±0,05 [Révision A] )"
e2e_attendre "( Ø )"
e2e_attendre "N10 G59 X0 Y0"
ecran=$(e2e_ecran)
grep -qF "caractère" <<<"$ecran" && e2e_echec "un caractère a manqué"
e2e_fin
echo "gravure_polices : OK"

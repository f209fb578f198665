#!/bin/bash
# Burinex under tmux: F2 opens the engraving window; choose the bundled arc font, give the
# unit size 0.5, type a word, engrave it and see the program; save it as a new file (its
# bytes are the program's), paste it into the main program and answer Oui: the window
# closes and the lines stand at the end of the main program.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/BATON.GRV "$E2E_SCRATCH"/

# Screen places of the window's buttons (the window's first row is screen row 2).
CHOISIR_POLICE="62 3"
MODIFIER_TAILLE="62 7"
GRAVER="62 14"
SAUVER="62 17"


e2e_demarrer_fraiseuse gravure "$QUELMAR" "$E2E_SCRATCH"

e2e_touches F2
e2e_attendre "Burinex : Gravure en commande numérique"
e2e_attendre "%1(GRAVURE DE TEXTE)"

# The word first. Tab goes round the controls until the caret stands in the text box
# (row 13).
e2e_tab_jusqua_rang 13 Texte_a_graver
e2e_texte "LIT"
e2e_attendre " Texte à graver : LIT"

# A generation without a font is refused.
e2e_clic $GRAVER
e2e_attendre "Il faut choisir une police !"
e2e_touches Enter
e2e_attendre_pas "Il faut choisir une police !"

# The font.
e2e_clic $CHOISIR_POLICE
e2e_attendre "Nom du fichier :"
e2e_attendre "BATON.GRV"
e2e_texte "BATON.GRV"
e2e_touches M-o
e2e_attendre "$E2E_SCRATCH/BATON.GRV"
e2e_attendre "Largeur : 4    unités ="
e2e_attendre "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"

# The size of a unit.
e2e_clic $MODIFIER_TAILLE
e2e_attendre "Modifier la taille de la police"
e2e_texte "0.5"
e2e_touches Enter
e2e_attendre "Echelle : 1 unité = .5   mm."
e2e_attendre "Largeur : 4    unités = 2    mm."
e2e_attendre "Hauteur : 6    unités = 3    mm."
e2e_attendre "unités = 1    mm."

# Graver.
e2e_clic $GRAVER
e2e_attendre "( Texte : LIT )"
e2e_attendre "N10 G59 X0 Y0"
e2e_attendre "N40 G1 X0 Y0"

printf '%s\r\n' \
  "%1" "( Texte : LIT )" \
  "( L )" "N10 G59 X0 Y0" "N20 G1 X0 Y3" "N30 G1 Z0" "N40 G1 X0 Y0" "N50 G1 X2 Y0" "N60 G1 Z1" \
  "( I )" "N70 G59 X3 Y0" "N80 G1 X.5 Y3" "N90 G1 Z0" "N100 G1 X1.5 Y3" "N110 G1 Z1" \
  "N120 G1 X1 Y3" "N130 G1 Z0" "N140 G1 X1 Y0" "N150 G1 Z1" "N160 G1 X.5 Y0" "N170 G1 Z0" \
  "N180 G1 X1.5 Y0" "N190 G1 Z1" \
  "( T )" "N200 G59 X6 Y0" "N210 G1 X0 Y3" "N220 G1 Z0" "N230 G1 X2 Y3" "N240 G1 Z1" \
  "N250 G1 X1 Y3" "N260 G1 Z0" "N270 G1 X1 Y0" "N280 G1 Z1" > "$E2E_SCRATCH/attendu.bin"

# Save it under a new name: the file holds the program, byte for byte.
e2e_clic $SAUVER
e2e_attendre "Enregistrer"
e2e_attendre "Nom du fichier :"
e2e_texte "lit"
e2e_touches M-o
e2e_attendre "Fichier CN : $E2E_SCRATCH/LIT.CN"
e2e_attendre_fichier "$E2E_SCRATCH/LIT.CN"
[ "$(e2e_octets "$E2E_SCRATCH/LIT.CN")" = "$(e2e_octets "$E2E_SCRATCH/attendu.bin")" ] \
  || e2e_echec "octets de LIT.CN : $(od -An -c "$E2E_SCRATCH/LIT.CN")"

# Paste into the main program (Alt+C), then Oui to the quit question.
e2e_touches M-c
e2e_attendre "Sortie de Burinex"
e2e_attendre "Etes-vous sûr de vouloir quitter Burinex ?"
e2e_touches o
e2e_attendre_pas "Burinex : Gravure en commande numérique"
e2e_attendre "Quelmar  (Fraiseuse 3 axes)"
e2e_attendre "N280 G1 Z1"
e2e_attendre "N270 G1 X1 Y0"

# The main program's bytes: the program and its CR LF, the paste having marked it changed.
# The emergency save on SIGTERM writes them to QUELMAR.SAV (the program has no file yet)
# and ends the program.
coquille=$(_e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
pid=$(pgrep -P "$coquille" -x quelmar) || e2e_echec "processus introuvable"
kill -TERM "$pid"
e2e_termine
[ "$E2E_STATUT" = 143 ] || e2e_echec "statut de sortie $E2E_STATUT"
e2e_attendre_fichier "$E2E_SCRATCH/QUELMAR.SAV"
printf '\r\n' >> "$E2E_SCRATCH/attendu.bin"
[ "$(e2e_octets "$E2E_SCRATCH/QUELMAR.SAV")" = "$(e2e_octets "$E2E_SCRATCH/attendu.bin")" ] \
  || e2e_echec "octets du programme principal : $(od -An -c "$E2E_SCRATCH/QUELMAR.SAV")"
echo "gravure : OK"

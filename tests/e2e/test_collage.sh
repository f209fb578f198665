#!/bin/bash
# A paste framed by the terminal (bracketed paste) is one edit: marks and text in one write,
# 2,000 lines pasted by tmux at once (timed and printed), one Ctrl+Z takes them all away,
# a key typed right after the end mark comes after the paste, a character code page 850
# lacks refuses the whole paste, a one-line field takes the first line only.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse collage "$QUELMAR" "$E2E_SCRATCH"

# Marks, text and marks in one write, a key after them: CR, CR LF and LF each one line end.
e2e_texte $'\e[200~N10 G1 X\xc3\xa9\rN20 G0\r\nN30\nN40\e[201~Z'
e2e_attendre_programme 3 "N40Z"
[ "$(e2e_programme 0)" = "N10 G1 Xé" ] || e2e_echec "rang 0 : « $(e2e_programme 0) »"
[ "$(e2e_programme 1)" = "N20 G0" ] || e2e_echec "rang 1 : « $(e2e_programme 1) »"
[ "$(e2e_programme 2)" = "N30" ] || e2e_echec "rang 2 : « $(e2e_programme 2) »"
[ -z "$(e2e_programme 4)" ] || e2e_echec "une ligne de trop : « $(e2e_programme 4) »"

# 2,000 lines through tmux's own paste, which sends the marks because the program asked for
# them, its line ends as CR.
e2e_touches C-End Enter
for ((i = 1; i <= 2000; i++)); do printf 'N%d G1 X%d.5 Y-%d.25 F200\n' $((i * 10 + 1000)) "$i" "$i"; done >"$E2E_SCRATCH/colle.txt"
_e2e_tmux load-buffer -b colle "$E2E_SCRATCH/colle.txt" || e2e_echec "load-buffer"
debut=$(date +%s%N)
_e2e_tmux paste-buffer -p -d -b colle -t "$E2E_SESSION" || e2e_echec "paste-buffer"
fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
until e2e_ecran | grep -qF "N21000 G1 X2000.5 Y-2000.25 F200"; do
  [ "$(date +%s%N)" -lt "$fin" ] || e2e_echec "la fin du collage n'est pas apparue"
  sleep 0.002
done
echo "collage de 2 000 lignes : $((($(date +%s%N) - debut) / 1000000)) ms jusqu'à l'écran"
e2e_touches C-Home
e2e_attendre_programme 4 "N1010 G1 X1.5 Y-1.25 F200"
# One step undoes it all.
e2e_touches C-z
e2e_attendre_programme 4 ""
e2e_attendre_programme 3 "N40Z"
e2e_ecran | grep -qF "N1010" && e2e_echec "une partie du collage est restée"

# A character code page 850 lacks: nothing pasted, the message names it and its line.
e2e_touches C-End
e2e_texte $'\e[200~N50 X1\rN60 (\xe2\x86\x92 Z0)\e[201~'
e2e_attendre "le caractère U+2192 de la ligne 2"
e2e_touches Enter
e2e_attendre_pas "U+2192"
e2e_attendre_programme 3 "N40Z"
e2e_ecran | grep -qF "N50" && e2e_echec "un collage refusé a laissé du texte"

# The find field takes the first line only.
e2e_touches F3
e2e_attendre "Rechercher :"
e2e_texte $'\e[200~G0\rN30\e[201~'
e2e_attendre "Rechercher : G0"
e2e_ecran | grep -qF "G0N30" && e2e_echec "le champ a pris la deuxième ligne"
e2e_touches Escape
e2e_attendre_pas "Rechercher :"
e2e_fin

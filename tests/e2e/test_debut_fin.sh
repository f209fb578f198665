#!/bin/bash
# Home and End in the program box whatever the terminal sends for them: the sequences of its
# description, the VT220 keypad's ESC [1~ and ESC [4~ (PuTTY, tmux, the Linux console), and
# rxvt's ESC [7~ and ESC [8~, under a description that names other ones.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/

# The program box starts at column 42 of row 2; "N10 G0 X5" ends at column 51.
for terminal in xterm-256color tmux-256color linux; do
  E2E_TERM=$terminal e2e_demarrer_fraiseuse "debut_fin_${terminal%%-*}" "$QUELMAR" "$E2E_SCRATCH"
  e2e_texte "N10 G0 X5"
  e2e_attendre_curseur "1 51 2"
  for paire in "Home End" $'\e[1~ \e[4~' $'\e[7~ \e[8~'; do
    echo "$terminal : $(printf %q "$paire")"
    debut=${paire% *} fin=${paire#* }
    if [ "$paire" = "Home End" ]; then e2e_touches Home; else e2e_texte "$debut"; fi
    e2e_attendre_curseur "1 42 2"
    if [ "$paire" = "Home End" ]; then e2e_touches End; else e2e_texte "$fin"; fi
    e2e_attendre_curseur "1 51 2"
  done
  # Nothing was typed by the sequences.
  e2e_attendre_ligne 2 "N10 G0 X5"
  [ "$(e2e_ligne 2 | cut -c43-60 | sed 's/ *$//')" = "N10 G0 X5" ] || e2e_echec "$terminal : « $(e2e_ligne 2) »"
  e2e_fin
done
echo "ok"

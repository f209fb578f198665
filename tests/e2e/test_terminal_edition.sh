#!/bin/bash
# Editing in the program box under tmux: Shift+arrows select and typing replaces the
# selection, Up and Down keep the column, a click places the caret and a drag selects,
# Backspace and Delete, a character code page 850 lacks is refused, a long line scrolls
# sideways; the bytes saved are those of the text shown.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse edition "$QUELMAR" "$E2E_SCRATCH"

# The program box starts at screen row 2, column 42.
e2e_texte "ABCDEFGHIJ"
e2e_touches Enter
e2e_texte "0123456789"
e2e_touches Enter
e2e_texte "abc"
e2e_attendre_programme 2 "abc"

# Three characters selected backwards, replaced by one.
e2e_touches Up Up End S-Left S-Left S-Left
e2e_texte "z"
e2e_attendre_programme 0 "ABCDEFGz"
# Down keeps the column (after the z).
e2e_touches Down
e2e_texte "#"
e2e_attendre_programme 1 "01234567#89"

# A click after "abc", then a character typed there, in one write: the character still
# comes after the click.
e2e_texte $'\e[<0;46;5M\e[<0;46;5m!'
e2e_attendre_programme 2 "abc!"

# A drag from the start of the text to after "01" selects across the line end; Backspace
# takes the selection away.
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<0;43;3M'
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<32;45;4M'
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<0;45;4m'
sleep 0.2
e2e_touches BSpace
e2e_attendre_programme 0 "234567#89"
e2e_attendre_programme 1 "abc!"

# A new line: é is typed, € (which code page 850 lacks) is refused.
e2e_touches C-End Enter
e2e_texte "é€"
e2e_attendre_programme 2 "é"
# The line selected with Shift+End and replaced.
e2e_touches Home S-End
e2e_texte "x"
e2e_attendre_programme 2 "x"
# Delete at the start of the text.
e2e_touches C-Home DC
e2e_attendre_programme 0 "34567#89"
# Ctrl+Right goes to the next word, past the line end; Ctrl+Left back to the word's start.
e2e_touches C-Right
e2e_texte "W"
e2e_attendre_programme 1 "Wabc!"
e2e_touches C-Right C-Left DC
e2e_attendre_programme 1 "abc!"

# A line longer than the box scrolls sideways with the caret, and back with Home.
e2e_touches C-End Enter
long="N1000 G1 X100.5 Y200.25 Z-3 F300 (ligne longue a faire defiler)"
e2e_texte "$long"
e2e_attendre "faire defiler)"
[ "$(e2e_programme 0)" != "34567#89" ] || e2e_echec "la zone n'a pas défilé vers la droite"
e2e_touches Home
e2e_attendre_programme 0 "34567#89"
e2e_attendre_programme 3 "${long:0:36}"

# Saved: the bytes are the text shown, CR LF between the lines.
e2e_touches C-s
e2e_attendre "Nom du fichier :"
e2e_texte "essai"
e2e_touches M-o
e2e_attendre_pas "Nom du fichier :"
e2e_attendre "$E2E_SCRATCH/ESSAI.CN"
printf '34567#89\r\nabc!\r\nx\r\n%s' "$long" > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/ESSAI.CN" \
  || e2e_echec "octets de ESSAI.CN : $(od -An -c "$E2E_SCRATCH/ESSAI.CN")"

e2e_touches C-q
e2e_attendre "Etes-vous sûr de vouloir quitter Quelmar ?"
e2e_touches o
e2e_fin_par_apropos
echo "ok"

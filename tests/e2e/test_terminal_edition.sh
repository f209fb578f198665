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
attendre_texte() {  # ROW TEXT: until row ROW of the box is exactly TEXT
  local fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
  while [ "$(date +%s%N)" -lt "$fin" ]; do
    [ "$(e2e_programme "$1")" = "$2" ] && return 0
    sleep 0.02
  done
  e2e_echec "rang $1 de la zone : « $(e2e_programme "$1") », attendu « $2 »"
}

e2e_texte "ABCDEFGHIJ"
e2e_touches Enter
e2e_texte "0123456789"
e2e_touches Enter
e2e_texte "abc"
attendre_texte 2 "abc"

# Three characters selected backwards, replaced by one.
e2e_touches Up Up End S-Left S-Left S-Left
e2e_texte "z"
attendre_texte 0 "ABCDEFGz"
# Down keeps the column (after the z).
e2e_touches Down
e2e_texte "#"
attendre_texte 1 "01234567#89"

# A click after "abc", then a character typed there, in one write: the character still
# comes after the click.
e2e_texte $'\e[<0;46;5M\e[<0;46;5m!'
attendre_texte 2 "abc!"

# A drag from the start of the text to after "01" selects across the line end; Backspace
# takes the selection away.
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<0;43;3M'
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<32;45;4M'
_e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[<0;45;4m'
sleep 0.2
e2e_touches BSpace
attendre_texte 0 "234567#89"
attendre_texte 1 "abc!"

# A new line: é is typed, € (which code page 850 lacks) is refused.
e2e_touches C-End Enter
e2e_texte "é€"
attendre_texte 2 "é"
# The line selected with Shift+End and replaced.
e2e_touches Home S-End
e2e_texte "x"
attendre_texte 2 "x"
# Delete at the start of the text.
e2e_touches C-Home DC
attendre_texte 0 "34567#89"
# Ctrl+Right goes to the next word, past the line end; Ctrl+Left back to the word's start.
e2e_touches C-Right
e2e_texte "W"
attendre_texte 1 "Wabc!"
e2e_touches C-Right C-Left DC
attendre_texte 1 "abc!"

# A line longer than the box scrolls sideways with the caret, and back with Home.
e2e_touches C-End Enter
long="N1000 G1 X100.5 Y200.25 Z-3 F300 (ligne longue a faire defiler)"
e2e_texte "$long"
e2e_attendre "faire defiler)"
[ "$(e2e_programme 0)" != "34567#89" ] || e2e_echec "la zone n'a pas défilé vers la droite"
e2e_touches Home
attendre_texte 0 "34567#89"
attendre_texte 3 "${long:0:36}"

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
e2e_attendre "A propos de"
e2e_touches Enter
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
echo "ok"

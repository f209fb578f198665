#!/bin/bash
# Renumbering under tmux: a small program with block references typed in the program box;
# F4 asks first (Non keeps the text), Oui renumbers by 10 and rewrites the references; a
# reference to no block gives the "Problème !" box, with its line, and stays as written; OK
# there takes the caret to it, Escape leaves the caret.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-20}
source "$(dirname "$0")/lib.sh"

taper_lignes() {
  local l
  for l in "$@"; do
    [ -n "$l" ] && e2e_texte "$l"
    e2e_touches Enter
  done
}

confirmation() {
  e2e_attendre "Renumérotation des blocs"
  e2e_attendre "Cette fonction va renuméroter les blocs par pas de 10."
  e2e_attendre "Ctrl+Z annule cette opération."
  e2e_attendre "Souhaitez-vous continuer ?"
}

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
e2e_demarrer_fraiseuse renumerotation "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "Choix d'une fonction"

taper_lignes "N5 G0 X0" "N10 G1 X5" "" "N15 G77 N5 N10"
e2e_attendre "N15 G77 N5 N10"
e2e_verifier_programme "N5 G0 X0" "N10 G1 X5" "" "N15 G77 N5 N10" ""

# Non: nothing changes, and the caret shows again in the program.
e2e_touches F4
confirmation
e2e_touches n
e2e_attendre_pas "Renumérotation des blocs"
sleep 0.2
[ "$(_e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}')" = 1 ] || e2e_echec "curseur caché après la boîte"
e2e_verifier_programme "N5 G0 X0" "N10 G1 X5" "" "N15 G77 N5 N10" ""

# Oui: blocks by 10, the references follow them.
e2e_touches F4
confirmation
e2e_touches o
e2e_attendre_pas "Renumérotation des blocs"
e2e_attendre "N30 G77 N10 N20"
e2e_verifier_programme "N10 G0 X0" "N20 G1 X5" "" "N30 G77 N10 N20" ""

# A reference to no block, after a lower-case block with leading blanks: the "Problème !"
# box, then the rest is renumbered all the same and the reference stays as written.
e2e_touches C-End
taper_lignes "   n35 G77 N99" "N45 G77 N30"
e2e_attendre "N45 G77 N30"
e2e_touches F4
confirmation
e2e_touches o
e2e_attendre "Problème !"
e2e_attendre "Correspondance de blocs non trouvée. La renumérotation ne sera pas"
e2e_attendre "complète"
# The box names the line; the text is replaced only once every reference has been seen.
e2e_attendre "Ligne 5 : N99"
e2e_attendre "n35 G77 N99"
e2e_touches Enter
e2e_attendre_pas "Problème !"
e2e_attendre "N40 G77 N99"
e2e_verifier_programme "N10 G0 X0" "N20 G1 X5" "" "N30 G77 N10 N20" "N40 G77 N99" "N50 G77 N30" ""
# OK put the caret on the lost reference: line 5, column 9, as the screen and the row under
# the box say.
e2e_attendre "L 5 C 9"
[ "$(_e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')" = "50,6" ] \
  || e2e_echec "curseur pas sur N99 : $(_e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')"

# A program longer than the box, scrolled down with the scroll bar while the caret stays at
# the start: the renumbered text is shown from its first line.
e2e_touches C-End
for i in $(seq 1 30); do taper_lignes "N$((100 + i)) X$i"; done
e2e_attendre "N130 X30"
e2e_touches C-Home
e2e_attendre_ligne 2 "N10 G0 X0"
e2e_clic 78 22
e2e_attendre_ligne 2 "N20 G1 X5"
e2e_touches F4
confirmation
e2e_touches o
e2e_attendre "Problème !"
# Escape closes the box and leaves the caret where it was, at the start.
e2e_touches Escape
e2e_attendre_pas "Problème !"
e2e_attendre "L 1 C 1"
e2e_attendre_ligne 2 "N10 G0 X0"
e2e_verifier_programme "N10 G0 X0" "N20 G1 X5" "" "N30 G77 N10 N20" "N40 G77 N99" "N50 G77 N30" "N60 X1"

e2e_fin
echo "ok"

#!/bin/bash
# A program whose lines end with LF alone, as many made elsewhere do: opened, a block typed
# at its end (Enter ends it with LF too), renumbered by F4 with its GOTO jumps rewritten,
# saved: the file is still LF only. Then Shift+F4: first number and step typed in the
# dialog, the jumps follow again, and the file stays LF only.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

# The file's bytes must be exactly these (printf format).
verifier_fichier() {
  printf "$1" > "$E2E_SCRATCH/attendu"
  cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/PALETTE.CN" \
    || e2e_echec "octets de PALETTE.CN : $(od -An -c "$E2E_SCRATCH/PALETTE.CN")"
}

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
printf 'O9010 (PALETTE)\nN5 #1=#4012\nN10 IF [#1 EQ 1] GOTO5\nN15 IF [#1 EQ 2] GOTO 20\nN20 M60\n' \
  > "$E2E_SCRATCH/PALETTE.CN"
e2e_demarrer_fraiseuse renumerotation_lf "$QUELMAR" "$E2E_SCRATCH"
e2e_attendre "Choix d'une fonction"

e2e_ouvrir "PALETTE.CN"
e2e_attendre "N15 IF [#1 EQ 2] GOTO 20"
e2e_verifier_programme "O9010 (PALETTE)" "N5 #1=#4012" "N10 IF [#1 EQ 1] GOTO5" "N15 IF [#1 EQ 2] GOTO 20" "N20 M60" ""

# Two blocks typed after the last line: Enter ends the first with LF.
e2e_touches C-End
e2e_texte "N25 GOTO10"
e2e_touches Enter
e2e_texte "N30 M99"
e2e_attendre "N30 M99"

# F4, Oui: the blocks by 10 and each GOTO to its block's new number; no box about them.
e2e_touches F4
e2e_attendre "Renumérotation des blocs"
e2e_touches o
e2e_attendre_pas "Renumérotation des blocs"
e2e_attendre "N60 M99"
e2e_verifier_programme "O9010 (PALETTE)" "N10 #1=#4012" "N20 IF [#1 EQ 1] GOTO10" "N30 IF [#1 EQ 2] GOTO 40" \
  "N40 M60" "N50 GOTO20" "N60 M99"
e2e_attendre_pas "Problème !"

# Saved: LF only, the typed lines included.
e2e_touches C-s
fin=$(($(date +%s) + E2E_DELAI))
while ! grep -q GOTO20 "$E2E_SCRATCH/PALETTE.CN" && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
verifier_fichier 'O9010 (PALETTE)\nN10 #1=#4012\nN20 IF [#1 EQ 1] GOTO10\nN30 IF [#1 EQ 2] GOTO 40\nN40 M60\nN50 GOTO20\nN60 M99'

# Shift+F4: what is typed replaces each field's number; Enter is OK.
e2e_touches S-F4
e2e_attendre "Renuméroter avec options"
e2e_attendre "Premier numéro :"
e2e_texte "100"
e2e_touches Tab
e2e_texte "5"
e2e_touches Enter
e2e_attendre_pas "Premier numéro :"
e2e_attendre "N125 M99"
e2e_verifier_programme "O9010 (PALETTE)" "N100 #1=#4012" "N105 IF [#1 EQ 1] GOTO100" "N110 IF [#1 EQ 2] GOTO 115" \
  "N115 M60" "N120 GOTO105" "N125 M99"
e2e_touches C-s
fin=$(($(date +%s) + E2E_DELAI))
while ! grep -q GOTO105 "$E2E_SCRATCH/PALETTE.CN" && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
verifier_fichier 'O9010 (PALETTE)\nN100 #1=#4012\nN105 IF [#1 EQ 1] GOTO100\nN110 IF [#1 EQ 2] GOTO 115\nN115 M60\nN120 GOTO105\nN125 M99'

# Lines ended by a lone CR, one by LF: Enter at the end of that one adds a line and leaves the
# LF a line end of its own (a lone CR before it would have made one CR LF of the two).
printf 'N10 G0\rN20 X1\nN30 X2\r' > "$E2E_SCRATCH/MIXTE.CN"
e2e_ouvrir "MIXTE.CN"
e2e_attendre "N30 X2"
e2e_touches C-Home Down End Enter
e2e_texte "N25 M1"
e2e_attendre "N25 M1"
e2e_verifier_programme "N10 G0" "N20 X1" "N25 M1" "N30 X2" ""
e2e_touches C-s
fin=$(($(date +%s) + E2E_DELAI))
while ! grep -q N25 "$E2E_SCRATCH/MIXTE.CN" && [ "$(date +%s)" -lt "$fin" ]; do sleep 0.05; done
printf 'N10 G0\rN20 X1\r\nN25 M1\nN30 X2\r' > "$E2E_SCRATCH/attendu"
cmp -s "$E2E_SCRATCH/attendu" "$E2E_SCRATCH/MIXTE.CN" \
  || e2e_echec "octets de MIXTE.CN : $(od -An -c "$E2E_SCRATCH/MIXTE.CN")"

e2e_fin
echo "ok"

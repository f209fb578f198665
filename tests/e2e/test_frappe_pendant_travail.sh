#!/bin/bash
# Keys typed while a long operation runs: a word that begins with the stop button's letter,
# Enter and Space do not stop it; they are held and typed, in order, once it has ended.
# Escape still stops it.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-30}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$E2E_SCRATCH"/
python3 - "$E2E_SCRATCH/GROS.CN" <<'PYTHON'
import sys
lignes = ["%", "O1234 (PLAQUE)"]
for i in range(1, 3_500_000):
    lignes.append("N%d X%d" % (i, i % 10))
lignes += ["M30", "%"]
with open(sys.argv[1], "w", newline="") as f:
    f.write("\r\n".join(lignes) + "\r\n")
PYTHON

e2e_demarrer frappe "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT GROS.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "O1234 (PLAQUE)"

# Renumbering, the keys typed while its box is up, in one write and one by one.
e2e_touches F4
e2e_attendre "chiffres après N"
e2e_touches Enter
e2e_attendre "Renumérotation des blocs : "
e2e_texte "arrêt"
e2e_touches Enter Space
e2e_texte "a"
e2e_ecran | grep -qF "Renumérotation des blocs" || e2e_echec "la renumérotation a fini trop tôt pour l'essai"
e2e_attendre_pas "Renumérotation des blocs"
# Renumbered (not stopped), and the keys typed afterwards at the caret.
e2e_touches C-Home
e2e_attendre_programme 0 "arrêt"
e2e_attendre_programme 1 " a%"
e2e_attendre_programme 3 "N10 X1"

# Escape still stops it: nothing renumbered again (the numbers stay those of the first pass).
e2e_touches F4
e2e_attendre "chiffres après N"
e2e_touches Enter
e2e_attendre "Renumérotation des blocs : "
e2e_touches Escape
e2e_attendre_pas "Renumérotation des blocs"
e2e_attendre_programme 3 "N10 X1"
e2e_fin

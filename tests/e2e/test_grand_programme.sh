#!/bin/bash
# Programs of many megabytes. A CAM program of 6 MB (made here, as CAM software writes one)
# opens from the command line; Ctrl+End shows its last blocks and the caret's place on its
# last line; a block typed there shows at once and is saved byte for byte. Then the same
# program ten times over (about 60 MB): F4 asks, warns that the numbers pass 99999, shows
# its progress, and Escape stops it with the text as it was.
set -u
QUELMAR=$1
EXEMPLES=$2
E2E_DELAI=${E2E_DELAI:-30}
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_01.DAT "$EXEMPLES"/QUEL_01.VER "$E2E_SCRATCH"/

python3 - "$E2E_SCRATCH/GRAND.CN" <<'PYTHON'
import random, sys
r = random.Random(18)
lignes = ["%", "O4711 (CARTER AVANT - FINITION 3D)", "(OUTIL T12 : FRAISE BOULE D6 R3)"]
n = 0
def bloc(b):
    global n
    n += 10
    lignes.append("N%d %s" % (n, b))
for b in ["G90 G94 G17 G21", "T12 M06", "S9500 M03", "G54 G00 X-12.5 Y8.25", "G43 H12 Z15. M08",
          "G01 Z2.5 F1200."]:
    bloc(b)
x, y, z, taille = -12.5, 8.25, 2.5, 0
while taille < 6_000_000:
    x += r.randint(-700, 700) / 1000
    y += r.randint(-700, 700) / 1000
    if r.randint(0, 40) == 0:
        bloc("G02 X%.3f Y%.3f I%.3f J%.3f" % (x, y, r.randint(-500, 500) / 1000, r.randint(-500, 500) / 1000))
        bloc("G01")
    else:
        bloc("X%.3f Y%.3f Z%.3f" % (x, y, z + r.randint(-150, 150) / 1000))
    taille += len(lignes[-1]) + 2
for b in ["G00 Z15. M09", "M05", "M30"]:
    bloc(b)
lignes.append("%")
with open(sys.argv[1], "w", newline="") as f:
    f.write("\r\n".join(lignes) + "\r\n")
PYTHON
taille=$(stat -c %s "$E2E_SCRATCH/GRAND.CN")
lignes=$(($(tr -cd '\n' < "$E2E_SCRATCH/GRAND.CN" | wc -c) + 1))
dernier=$(tail -n 2 "$E2E_SCRATCH/GRAND.CN" | head -n 1 | tr -d '\r')   # the M30 block
cp "$E2E_SCRATCH/GRAND.CN" "$E2E_SCRATCH/avant.cn"
groupe() { printf '%s' "$1" | rev | sed 's/\([0-9]\{3\}\)/\1 /g; s/ $//' | rev; }

# ---- 6 MB: opened, its end, a block typed there, saved.
e2e_demarrer grand "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT GRAND.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "O4711 (CARTER AVANT - FINITION 3D)"
[ "$(e2e_programme 3)" = "N10 G90 G94 G17 G21" ] || e2e_echec "début : « $(e2e_programme 3) »"
e2e_attendre_ligne 24 "L 1 C 1   $(groupe "$taille") / 67 108 864"

e2e_touches C-End
# The last line of a text that ends with CR LF is the empty one after "%".
e2e_attendre_ligne 24 "L $lignes C 1   $(groupe "$taille") / 67 108 864"
e2e_attendre "$dernier"
[ "$(e2e_programme 19)" = "%" ] || e2e_echec "fin : « $(e2e_programme 19) »"
e2e_texte "N99999990 M02"
e2e_attendre_ligne 24 "L $lignes C 14   $(groupe $((taille + 13))) / 67 108 864"
[ "$(e2e_programme 20)" = "N99999990 M02" ] || e2e_echec "frappe : « $(e2e_programme 20) »"
[ "$(e2e_programme 18)" = "$dernier" ] || e2e_echec "M30 : « $(e2e_programme 18) »"

{ cat "$E2E_SCRATCH/avant.cn"; printf 'N99999990 M02'; } > "$E2E_SCRATCH/attendu.cn"
e2e_touches C-s
fin=$(($(date +%s) + E2E_DELAI))
until cmp -s "$E2E_SCRATCH/attendu.cn" "$E2E_SCRATCH/GRAND.CN"; do
  [ "$(date +%s)" -lt "$fin" ] || e2e_echec "le fichier sauvegardé n'est pas le texte montré"
  sleep 0.05
done
e2e_touches C-F4
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"

# ---- Ten times over: F4 stopped by Escape.
for k in 1 2 3 4 5 6 7 8 9 10; do cat "$E2E_SCRATCH/avant.cn"; done > "$E2E_SCRATCH/DIX.CN"
e2e_demarrer dix "$QUELMAR" "$E2E_SCRATCH" -m QUEL_01.DAT DIX.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "O4711 (CARTER AVANT - FINITION 3D)"
e2e_touches C-End
e2e_attendre "$dernier"
e2e_touches F4
e2e_attendre "Les numéros iront jusqu'à N"
e2e_attendre "chiffres après N."
e2e_touches Enter
e2e_attendre "Renumérotation des blocs : "
e2e_touches Escape
e2e_attendre_pas "Renumérotation des blocs"
# Nothing renumbered: the last block keeps its number, and the text is unchanged.
[ "$(e2e_programme 18)" = "$dernier" ] || e2e_echec "arrêt : « $(e2e_programme 18) »"
e2e_touches C-F4
e2e_termine
[ "$E2E_STATUT" = 0 ] || e2e_echec "statut $E2E_STATUT"
cmp -s "$E2E_SCRATCH/DIX.CN" <(for k in 1 2 3 4 5 6 7 8 9 10; do cat "$E2E_SCRATCH/avant.cn"; done) ||
  e2e_echec "le fichier a changé"
exit 0

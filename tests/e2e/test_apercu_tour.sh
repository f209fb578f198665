#!/bin/bash
# The preview of the bundled lathe's example, on the lathe with its settings: the turner's
# view (Z to the right, X upwards), X as a diameter in the extents, the fillet an arc (no
# doubtful block), a time in minutes, and the roughing passes drawn solid, as feed moves.
set -u
QUELMAR=$1
EXEMPLES=$2
source "$(dirname "$0")/lib.sh"

e2e_scratch
cp "$EXEMPLES"/QUEL_02.DAT "$EXEMPLES"/QUEL_02.CFG "$EXEMPLES"/ARBRE.CN "$E2E_SCRATCH"/

e2e_demarrer tour "$QUELMAR" "$E2E_SCRATCH" -m QUEL_02.DAT ARBRE.CN
e2e_attendre "A propos de"
e2e_touches Enter
e2e_attendre "Quelmar  (Tour 2 axes)"
e2e_attendre "N40 G96 S200 M3"

e2e_touches F7
e2e_attendre "Aperçu du parcours"
e2e_attendre "Vue XZ : Z vers la droite, X vers le haut"
e2e_attendre "Etendue   X 0 à 100   Y 0 à 0   Z -50 à 100"
e2e_attendre "Travail 617.2 mm en 1 min 14 s   Rapide 989.9 mm"
e2e_attendre "X au diamètre"
e2e_attendre "douteux 0"
ecran=$(e2e_ecran)
grep -q "non calculé" <<<"$ecran" && e2e_echec "temps non calculé"
# The roughing passes along Z are solid runs of braille across the bar, not the dotted ones
# of rapid moves.
pleines=$(e2e_ecran | sed -n '3,19p' | LC_ALL=C.UTF-8 grep -cP '[\x{28c0}\x{2824}\x{2812}\x{2809}\x{28e4}\x{281b}]{12}')
[ "$pleines" -ge 3 ] || e2e_echec "pas de passe d'ébauche en trait plein"
e2e_touches Escape
e2e_attendre_pas "Aperçu du parcours"
e2e_attendre "N40 G96 S200 M3"
e2e_fin
echo "apercu_tour : OK"

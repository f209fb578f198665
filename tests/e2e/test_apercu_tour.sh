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
# The roughing passes along Z are solid lines across the bar, not dotted as rapid moves are.
pleines() {
  # Rows with 8 cells in a row that each hold two side by side dots (a dotted line has one).
  e2e_ecran | sed -n '3,19p' | perl -CSD -ne '
    my ($c, $n) = (0, 0);
    for (split //) {
      my $o = ord($_) - 0x2800;
      if ($o > 0 && $o < 256 && (($o & 9) == 9 || ($o & 18) == 18 || ($o & 36) == 36 || ($o & 192) == 192)) {
        $n = 1 if ++$c >= 8;
      } else { $c = 0 }
    }
    $t += $n; END { print $t + 0 }'
}
fin=$(($(date +%s%N) + E2E_DELAI * 1000000000))
while [ "$(pleines)" -lt 3 ] && [ "$(date +%s%N)" -lt "$fin" ]; do sleep 0.05; done
[ "$(pleines)" -ge 3 ] || e2e_echec "pas de passe d'ébauche en trait plein"
e2e_touches Escape
e2e_attendre_pas "Aperçu du parcours"
e2e_attendre "N40 G96 S200 M3"
e2e_fin
echo "apercu_tour : OK"

#!/bin/bash
# The start-up measure of outils/latence.py: the program named by a path relative to the
# directory it is called from (as the README writes it) is measured beside nano, and a
# program that is missing, ends at once or never draws its first screen makes it fail with
# the reason, never print a time. A stand-in for nano keeps the test apart from the one
# installed.
set -u
QUELMAR=$1
source "$(dirname "$0")/lib.sh"
racine=$(cd "$(dirname "$0")/../.." && pwd)

e2e_scratch
mkdir "$E2E_SCRATCH/bin"
printf '#!/bin/sh\necho "  GNU nano 7.2    $2"\nexec sleep 60\n' >"$E2E_SCRATCH/bin/nano"
printf '#!/bin/sh\necho "fichier introuvable" >&2\nexit 3\n' >"$E2E_SCRATCH/bin/meurt"
printf '#!/bin/sh\necho "rien"\nexec sleep 60\n' >"$E2E_SCRATCH/bin/muet"
chmod +x "$E2E_SCRATCH"/bin/*
export PATH=$E2E_SCRATCH/bin:$PATH

mesure() {  # arguments of the harness; sets RC, SORTIE (standard output), ERREUR
  (cd "$racine" && python3 outils/latence.py --seulement demarrage "$@" >"$E2E_SCRATCH/sortie" 2>"$E2E_SCRATCH/erreur")
  RC=$?
  SORTIE=$(cat "$E2E_SCRATCH/sortie")
  ERREUR=$(cat "$E2E_SCRATCH/erreur")
}

echoue() {  # expected status, expected text on standard error, arguments of the harness
  local statut=$1 texte=$2
  shift 2
  mesure "$@"
  [ "$RC" = "$statut" ] || e2e_echec "$* : statut $RC au lieu de $statut ($ERREUR)"
  grep -qF -- "$texte" <<<"$ERREUR" || e2e_echec "$* : « $texte » manque dans : $ERREUR"
  [ -z "$SORTIE" ] || e2e_echec "$* : un temps est donné pour un échec : $SORTIE"
}

# ---- The program named relative to the repository, from its root: its median, its 99th
# percentile, nano's, and the ratio.
relatif=$(realpath --relative-to="$racine" "$QUELMAR")
[ "${relatif:0:1}" != / ] || e2e_echec "pas de chemin relatif pour $QUELMAR"
mesure --quelmar "$relatif" --essais 2
[ "$RC" = 0 ] || e2e_echec "mesure de $relatif : statut $RC, $ERREUR"
nombre='[0-9]+\.[0-9]{2}'
grep -Eq "^démarrage \(premier écran\) +$nombre +$nombre +$nombre +$nombre +$nombre$" <<<"$SORTIE" ||
  e2e_echec "sortie : $SORTIE"
temps=$(sed -n 's/^démarrage (premier écran) *\([0-9]*\)\..*/\1/p' <<<"$SORTIE")
[ "$temps" -lt 10000 ] || e2e_echec "temps hors délai : $SORTIE"

# ---- Programs that cannot be measured: the reason, and no time.
echoue 2 "build/nulle-part/quelmar n'est pas un exécutable" --quelmar build/nulle-part/quelmar --essais 1
echoue 1 "s'est terminé (statut 3) sans afficher « A propos de »" --quelmar "$E2E_SCRATCH/bin/meurt" --essais 1
echoue 1 "fichier introuvable" --quelmar "$E2E_SCRATCH/bin/meurt" --essais 1  # what it said as it died
QUELMAR_LATENCE_DELAI=1 echoue 1 "n'a pas affiché « A propos de » en 1 s" --quelmar "$E2E_SCRATCH/bin/muet" --essais 1
echo "ok"

#!/bin/bash
# The start-up measure of outils/demarrage.sh: the program named by a path relative to the
# directory it is called from (as the README writes it) is measured, and a program that is
# missing, ends at once or never draws its first screen makes it fail with the reason,
# never print a time. A stand-in for nano keeps the test apart from the one installed.
set -u
QUELMAR=$1
source "$(dirname "$0")/lib.sh"
racine=$(cd "$(dirname "$0")/../.." && pwd)

e2e_scratch
mkdir "$E2E_SCRATCH/bin"
printf '#!/bin/sh\necho "  GNU nano 7.2    $1"\nexec sleep 60\n' >"$E2E_SCRATCH/bin/nano"
printf '#!/bin/sh\necho "fichier introuvable" >&2\nexit 3\n' >"$E2E_SCRATCH/bin/meurt"
printf '#!/bin/sh\necho "rien"\nexec sleep 60\n' >"$E2E_SCRATCH/bin/muet"
chmod +x "$E2E_SCRATCH"/bin/*
export PATH=$E2E_SCRATCH/bin:$PATH

mesure() {  # arguments of the script; sets RC, SORTIE (standard output), ERREUR
  (cd "$racine" && bash outils/demarrage.sh "$@" >"$E2E_SCRATCH/sortie" 2>"$E2E_SCRATCH/erreur")
  RC=$?
  SORTIE=$(cat "$E2E_SCRATCH/sortie")
  ERREUR=$(cat "$E2E_SCRATCH/erreur")
}

echoue() {  # expected status, expected text on standard error, arguments of the script
  local statut=$1 texte=$2
  shift 2
  mesure "$@"
  [ "$RC" = "$statut" ] || e2e_echec "$1 : statut $RC au lieu de $statut ($ERREUR)"
  grep -qF -- "$texte" <<<"$ERREUR" || e2e_echec "$1 : « $texte » manque dans : $ERREUR"
  [ -z "$SORTIE" ] || e2e_echec "$1 : un temps est donné pour un échec : $SORTIE"
}

# ---- The program named relative to the repository, from its root.
relatif=$(realpath --relative-to="$racine" "$QUELMAR")
[ "${relatif:0:1}" != / ] || e2e_echec "pas de chemin relatif pour $QUELMAR"
mesure "$relatif" 2
[ "$RC" = 0 ] || e2e_echec "mesure de $relatif : statut $RC, $ERREUR"
grep -Eq '^quelmar : [0-9]+ ms \(médiane de 2\)$' <<<"$SORTIE" || e2e_echec "sortie : $SORTIE"
temps=$(sed -n 's/^quelmar : \([0-9]*\) ms.*/\1/p' <<<"$SORTIE")
[ "$temps" -lt 10000 ] || e2e_echec "temps hors délai : $SORTIE"
grep -Eq '^rapport : [0-9]+\.[0-9]{2}$' <<<"$SORTIE" || e2e_echec "pas de rapport : $SORTIE"

# ---- Programs that cannot be measured: the reason, and no time.
echoue 2 "build/nulle-part/quelmar n'existe pas" build/nulle-part/quelmar 1
echoue 1 "s'est terminé (statut 3) sans afficher « A propos de »" "$E2E_SCRATCH/bin/meurt" 1
echoue 1 "fichier introuvable" "$E2E_SCRATCH/bin/meurt" 1  # what it said as it died
QUELMAR_DEMARRAGE_DELAI=1 echoue 1 "n'a pas affiché « A propos de » en 1 s" "$E2E_SCRATCH/bin/muet" 1
echo "ok"

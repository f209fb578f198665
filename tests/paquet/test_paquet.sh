#!/bin/bash
# The Debian package made by cpack -G DEB: what it holds (the program, every example, both
# manual pages, the copyright and changelog), dependencies that cover every shared library
# the program needs, manual pages that groff renders without a warning, the packaged
# program finding its examples beside it, and no error from lintian.
#   bash tests/paquet/test_paquet.sh PACKAGE.deb
# Under pipefail no reader here stops before the end of its input: the writer would die of
# SIGPIPE and fail the pipe. Long outputs are read to the end or taken into a variable first.
set -Eeuo pipefail

# The path of a library in the loader's cache (its first entry), empty when it is not there.
# awk reads the whole cache, however long, so that ldconfig always ends normally.
chemin_bibliotheque() {
  ldconfig -p | awk -v so="$1" '$1 == so && chemin == "" {chemin = $NF} END {print chemin}'
}
# Sourced, the script only gives its functions.
if [[ ${BASH_SOURCE[0]} != "$0" ]]; then return 0; fi

deb=$1
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

echec() { echo "ÉCHEC : $*" >&2; exit 1; }
# A command that fails outside echec still says where.
echec_commande() { [ "$BASH_SUBSHELL" -ne 0 ] || echo "ÉCHEC : ligne $2, état $1 : $3" >&2; }
trap 'echec_commande $? "$LINENO" "$BASH_COMMAND"' ERR
[ -f "$deb" ] || echec "pas de paquet : $deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---- Contents.
dpkg-deb -c "$deb" | awk '{print $6}' > "$tmp/contenu"
attendus=(./usr/bin/quelmar ./usr/share/man/man1/quelmar.1.gz ./usr/share/man/fr/man1/quelmar.1.gz
          ./usr/share/doc/quelmar/copyright ./usr/share/doc/quelmar/changelog.gz)
for f in "$racine"/exemples/*.DAT "$racine"/exemples/*.VER "$racine"/exemples/*.CFG "$racine"/exemples/*.GRV \
         "$racine"/exemples/*.CN "$racine"/exemples/*.txt "$racine"/exemples/*.png; do
  attendus+=("./usr/share/quelmar/$(basename "$f")")
done
for f in "${attendus[@]}"; do
  grep -qxF "$f" "$tmp/contenu" || echec "$f manque dans le paquet"
done
# Nothing outside the program's own places.
autres=$(grep -vE '^\./usr/(|bin/|share/|share/(quelmar|doc|doc/quelmar|man|man/man1|man/fr|man/fr/man1)/)(quelmar|[^/]*\.(DAT|VER|CFG|GRV|CN|txt|png)|copyright|changelog\.gz|quelmar\.1\.gz)?$' "$tmp/contenu" || true)
[ -z "$autres" ] || echec "fichiers inattendus : $autres"
[ "$(dpkg-deb -f "$deb" Package)" = quelmar ] || echec "nom du paquet"
version=$(dpkg-deb -f "$deb" Version)
grep -qF "Quelmar V${version}F" "$racine/src/shell/quelmarf.h" || echec "version $version"

# ---- Dependencies: the package of each library the program needs is named in Depends.
dpkg-deb -x "$deb" "$tmp/racine"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Dépendances : $depends"
bibliotheques=$(objdump -p "$tmp/racine/usr/bin/quelmar" | awk '$1 == "NEEDED" {print $2}')
[ -n "$bibliotheques" ] || echec "aucune bibliothèque partagée liée"
noms_depends=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for so in $bibliotheques; do
  chemin=$(chemin_bibliotheque "$so") || echec "ldconfig -p a échoué"
  [ -n "$chemin" ] || echec "$so introuvable"
  # Merged /usr: the package may have registered either form of the path.
  paquet=""
  for c in "$chemin" "$(realpath "$chemin")" "${chemin#/usr}" "/usr${chemin}"; do
    paquet=$(dpkg -S "$c" 2>/dev/null | awk -F: 'NR == 1 {print $1}') && [ -n "$paquet" ] && break
  done
  [ -n "$paquet" ] || echec "aucun paquet ne fournit $chemin"
  grep -qxF "$paquet" <<<"$noms_depends" || echec "$so ($paquet) absent des dépendances : $depends"
done

# ---- Manual pages: no warning from groff, in English and in French (UTF-8).
for page in usr/share/man/man1/quelmar.1.gz usr/share/man/fr/man1/quelmar.1.gz; do
  zcat "$tmp/racine/$page" > "$tmp/page.1"
  avertissements=$(groff -k -ww -man -Tutf8 -z "$tmp/page.1" 2>&1)
  [ -z "$avertissements" ] || echec "$page : $avertissements"
  rendu=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$tmp/page.1" 2>/dev/null) || echec "$page : man -l échoue"
  grep -qE -- '-m .*--machine=' <<<"$rendu" || echec "$page : les options ne sont pas rendues"
done

# ---- The packaged program: its version, and its examples found beside it.
sortie=$("$tmp/racine/usr/bin/quelmar" --version) || echec "--version échoue"
[ "${sortie%%$'\n'*}" = "Quelmar V${version}F" ] || echec "--version : $sortie"
sortie=$("$tmp/racine/usr/bin/quelmar" --help) || echec "--help échoue"
grep -qF "Exemples (machines, règles, polices, programmes) : $tmp/racine/usr/share/quelmar" <<<"$sortie" \
  || echec "--help ne nomme pas les exemples du paquet"

# ---- lintian: its errors fail the test; its other tags are shown.
lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || echec "lintian signale des erreurs"
echo "paquet $deb : ok"

#!/bin/bash
# The package check's library lookup on a loader cache of 100,000 entries, as on a machine
# with many libraries installed: a stand-in ldconfig on PATH prints the real cache among
# invented entries, far more than a pipe holds.
#   bash tests/paquet/test_cache_bibliotheques.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/test_paquet.sh"

echec() { echo "ÉCHEC : $*" >&2; exit 1; }
reel=$(PATH=$PATH:/usr/sbin:/sbin command -v ldconfig) || echec "ldconfig introuvable"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$reel" -p > "$tmp/reel"
entrees_reelles=$(($(wc -l < "$tmp/reel") - 1))

# One invented entry first, then the real ones, then filler up to 100,000 entries; a second
# entry of the first name and one more name close the cache.
{
  echo "100000 libs found in cache \`/etc/ld.so.cache'"
  printf '\tlibpremiere.so.1 (libc6,x86-64) => /usr/lib/essai/libpremiere.so.1\n'
  tail -n +2 "$tmp/reel"
  awk -v n=$((100000 - entrees_reelles - 3)) 'BEGIN {
    for (i = 1; i <= n; i++)
      printf "\tlibinventee%d.so.%d (libc6,x86-64) => /usr/lib/essai/libinventee%d.so.%d\n", i, i % 7, i, i % 7
  }'
  printf '\tlibpremiere.so.1 (libc6) => /usr/lib/essai/autre/libpremiere.so.1\n'
  printf '\tlibderniere.so.2 (libc6,x86-64, OS ABI: Linux 3.2.0) => /usr/lib/essai/libderniere.so.2\n'
} > "$tmp/cache"
[ "$(wc -l < "$tmp/cache")" -eq 100001 ] || echec "le faux cache n'a pas 100000 entrées"

mkdir "$tmp/bin"
cat > "$tmp/bin/ldconfig" <<'FIN'
#!/bin/sh
[ "$1" = -p ] || exit 2
exec cat -- "$CACHE_ESSAI"
FIN
chmod +x "$tmp/bin/ldconfig"
export PATH="$tmp/bin:$PATH" CACHE_ESSAI="$tmp/cache"

# The stand-in does what a large cache does: a reader that stops at its first match kills it.
etat=0
ldconfig -p | awk '$1 == "libpremiere.so.1" {exit}' || etat=$?
[ "$etat" -eq 141 ] || echec "le faux cache ne remplit pas le tube (état $etat au lieu de 141)"

libc=$(awk '$1 == "libc.so.6" {print $NF; exit}' "$tmp/reel")
[ -n "$libc" ] || echec "libc.so.6 absente du vrai cache"
cas=(  # library | path expected (empty: not in the cache)
  "libpremiere.so.1|/usr/lib/essai/libpremiere.so.1"
  "libc.so.6|$libc"
  "libinventee50000.so.6|/usr/lib/essai/libinventee50000.so.6"
  "libderniere.so.2|/usr/lib/essai/libderniere.so.2"
  "libabsente.so.9|"
  "libpremiere.so|"
)
for c in "${cas[@]}"; do
  so=${c%%|*} attendu=${c#*|}
  chemin=$(chemin_bibliotheque "$so") || echec "$so : la recherche échoue"
  [ "$chemin" = "$attendu" ] || echec "$so : « $chemin » au lieu de « $attendu »"
done
[ -e "$(chemin_bibliotheque libc.so.6)" ] || echec "libc.so.6 : fichier absent"

# A cache that cannot be read fails the lookup instead of finding nothing.
if CACHE_ESSAI=$tmp/absent chemin_bibliotheque libc.so.6 >/dev/null 2>&1; then
  echec "ldconfig en échec, la recherche réussit"
fi
echo "cache de 100000 bibliothèques : ok"

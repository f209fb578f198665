#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan) in a build
# directory of their own, then runs each one for a bounded time. Fails when a target
# crashes, leaks, hangs or does not build.
#
#   outils/fuzz.sh [seconds per target, 30 by default] [target ...]
#   outils/fuzz.sh --fusionner [target ...]
#
# Each target starts from the corpus kept in the repository (fuzz/corpus/<target>, only
# read) and from its own corpus in the build directory (<build>/corpus/<target>), where the
# inputs it finds are written and kept from one run to the next. --fusionner folds that
# grown corpus into the repository's one, minimized: libFuzzer's merge keeps the smallest
# set of inputs that reaches every feature of both. Commit fuzz/corpus afterwards.
#
# Environment: QUELMAR_FUZZ_BUILD (build directory, default build-fuzz in the repository),
# QUELMAR_FUZZ_JOBS (targets run at once, default 4), QUELMAR_FUZZ_ARTEFACTS (where the
# inputs of the faults found are kept, default <build directory>/artefacts).
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fusion=0
if [ "${1:-}" = --fusionner ]; then
  fusion=1
  duree=0
  shift
else
  duree=${1:-30}
  shift || true
fi
construction=${QUELMAR_FUZZ_BUILD:-$racine/build-fuzz}
paralleles=${QUELMAR_FUZZ_JOBS:-4}
artefacts=${QUELMAR_FUZZ_ARTEFACTS:-$construction/artefacts}

# Absolute names: each target runs in a scratch directory of its own.
construction=$(realpath -m "$construction")
artefacts=$(realpath -m "$artefacts")

case $duree in
  '' | *[!0-9]*) echo "fuzz.sh : durée invalide : $duree (en secondes)" >&2; exit 2 ;;
esac

if [ $# -gt 0 ]; then
  cibles=("$@")
else
  cibles=()
  for source in "$racine"/fuzz/*.cpp; do cibles+=("$(basename "$source" .cpp)"); done
fi
[ ${#cibles[@]} -gt 0 ] || { echo "fuzz.sh : aucune cible dans fuzz/" >&2; exit 2; }

cmake -S "$racine" -B "$construction" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELMAR_FUZZ=ON -DQUELMAR_TERMINAL=OFF -DQUELMAR_TESTS=OFF -DQUELMAR_BENCH=OFF \
  -DQUELMAR_SANITIZE=address,undefined >/dev/null
if ! cmake --build "$construction" -j"$paralleles" --target "${cibles[@]}" >"$construction/construction.log" 2>&1; then
  tail -n 80 "$construction/construction.log"
  echo "fuzz.sh : la construction des cibles a échoué" >&2
  exit 1
fi

mkdir -p "$artefacts"
# The targets write their input to a file at each run: in memory when the machine allows.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then racine_travail=/dev/shm; else racine_travail=${TMPDIR:-/tmp}; fi
travail=$(mktemp -d "$racine_travail/quelmar-fuzz.XXXXXX")
trap 'rm -rf "$travail"' EXIT

# Leaks are reported by LeakSanitizer at the end of each input; a report is a failure.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

fichiers() { { [ ! -d "$1" ] || find "$1" -maxdepth 1 -type f; } | wc -l; }  # files in a directory, 0 without it

# One target's two corpora, set in the caller's depot, grandi and corpus (the grown one
# first, the repository's when it has one), and the directories its run needs.
corpus_de() {
  depot=$racine/fuzz/corpus/$1 grandi=$construction/corpus/$1
  mkdir -p "$grandi" "$travail/$1/tmp" "$artefacts/$1"
  corpus=("$grandi")
  if [ -d "$depot" ]; then corpus+=("$depot"); fi
}

lancer() {  # one target, for the bounded time, on both corpora
  local cible=$1 depot grandi corpus
  corpus_de "$cible"
  local avant statut=0
  avant=$(fichiers "$grandi")
  touch "$travail/$cible/debut"
  # The targets make their scratch directories under TMPDIR: all go with the run.
  TMPDIR=$travail/$cible/tmp "$construction/$cible" \
    -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
    -print_final_stats=1 -artifact_prefix="$artefacts/$cible/" \
    "${corpus[@]}" >"$travail/$cible.log" 2>&1 || statut=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$travail/$cible.log" | tail -n 1)
  if [ "$statut" -ne 0 ]; then
    echo "ÉCHEC $cible (statut $statut), entrées gardées dans $artefacts/$cible/ :"
    find "$artefacts/$cible" -type f -newer "$travail/$cible/debut" -printf '  %f\n' 2>/dev/null
    tail -n 60 "$travail/$cible.log"
    return 1
  fi
  echo "ok    $cible : ${execs:-?} exécutions en ${duree} s, $(( $(fichiers "$grandi") - avant )) entrées nouvelles"
}

fusionner() {  # one target: both corpora merged, minimized, into the repository's
  local cible=$1 depot grandi corpus
  corpus_de "$cible"
  local nouveau=$travail/$cible/fusion
  mkdir -p "$nouveau"
  local avant
  avant=$(fichiers "$depot")
  if ! TMPDIR=$travail/$cible/tmp "$construction/$cible" -merge=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artefacts/$cible/" "$nouveau" "${corpus[@]}" >"$travail/$cible.log" 2>&1; then
    echo "ÉCHEC de la fusion de $cible :"
    tail -n 60 "$travail/$cible.log"
    return 1
  fi
  rm -rf "$depot"
  mkdir -p "$depot"
  cp -R "$nouveau"/. "$depot"/
  echo "fusion $cible : $(fichiers "$depot") entrées (le dépôt en avait $avant, $(fichiers "$grandi") trouvées)"
}

echecs=0
en_cours=0
for cible in "${cibles[@]}"; do
  if [ "$en_cours" -ge "$paralleles" ]; then
    wait -n || echecs=$((echecs + 1))
    en_cours=$((en_cours - 1))
  fi
  if [ "$fusion" = 1 ]; then fusionner "$cible" & else lancer "$cible" & fi
  en_cours=$((en_cours + 1))
done
while [ "$en_cours" -gt 0 ]; do
  wait -n || echecs=$((echecs + 1))
  en_cours=$((en_cours - 1))
done

if [ "$echecs" -ne 0 ]; then
  echo "fuzz.sh : $echecs cible(s) en échec" >&2
  exit 1
fi
if [ "$fusion" = 1 ]; then
  echo "fuzz.sh : ${#cibles[@]} corpus fusionnés dans fuzz/corpus"
else
  echo "fuzz.sh : ${#cibles[@]} cibles sans faute"
fi

#!/usr/bin/env bash
# Set-up of Quelmar on a Debian machine: installs what is missing, builds, then
#   lancer  starts the editor on the bundled examples (exemples/ as the current directory);
#   tester  runs every test, the benchmarks briefly (their table printed, no time checked),
#           then the unit tests again under AddressSanitizer and UBSan, the terminal under
#           ThreadSanitizer, then builds the Debian package and checks it;
#   paquet  builds the Debian package (build-paquet/quelmar_VERSION_ARCH.deb).
# The build's parallelism is CMAKE_BUILD_PARALLEL_LEVEL (default: every core).
set -Eeuo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
action=${1:-lancer}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

etape_courante="préparation"
etape() { etape_courante=$*; echo "==> $*"; }
# A step that fails says which one and what failed, even when the command itself printed
# nothing (a child killed by a signal, say). Subshells leave it to the main shell.
echec_etape() {
  local etat=$1 commande=$2 ligne=$3
  [ "$BASH_SUBSHELL" -eq 0 ] || return 0
  local cause="état $etat"
  [ "$etat" -le 128 ] || cause+=" (signal SIG$(kill -l $((etat - 128)) 2>/dev/null || echo "?"))"
  echo "ÉCHEC de l'étape « $etape_courante » : $commande (ligne $ligne, $cause)" >&2
}
trap 'echec_etape $? "$BASH_COMMAND" "$LINENO"' ERR

paquets=(cmake g++ make pkg-config libfinal-dev libgpm-dev libgtest-dev libbenchmark-dev tmux)
paquets_paquet=(dpkg-dev file lintian groff-base man-db)
case "$action" in
  # The font tools' test runs the Hershey converter on the Debian Hershey data; the latency
  # harness's test measures nano beside Quelmar.
  tester) paquets+=(clang libclang-rt-14-dev python3 hershey-fonts-data socat python3-serial nano "${paquets_paquet[@]}") ;;
  paquet) paquets+=("${paquets_paquet[@]}") ;;
  lancer) ;;
  *)
    echo "usage : $0 lancer|tester|paquet" >&2
    exit 2
    ;;
esac

installer() {
  local manquants=()
  for p in "${paquets[@]}"; do
    case $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) in
      *"install ok installed"*) ;;
      *) manquants+=("$p") ;;
    esac
  done
  if [ ${#manquants[@]} -eq 0 ]; then
    etape "Paquets nécessaires déjà installés"
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  etape "Installation de : ${manquants[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${manquants[@]}"
}

# LinuxCNC's interpreter, the preview's oracle: its closure is large, so without the
# recommended packages; where it cannot be installed its test is skipped, the run goes on.
installer_linuxcnc() {
  case $(dpkg-query -W -f='${Status}' linuxcnc-uspace 2>/dev/null) in
    *"install ok installed"*) return 0 ;;
  esac
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  etape "Installation de linuxcnc-uspace (sans les recommandés)"
  # A package list never updated on this machine knows no linuxcnc-uspace: update it once.
  if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends linuxcnc-uspace \
      >/dev/null 2>&1 &&
    ! { $sudo apt-get update -q >/dev/null 2>&1 &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends linuxcnc-uspace \
          >/dev/null 2>&1; }; then
    echo "linuxcnc-uspace non installé : la comparaison avec LinuxCNC sera sautée"
  fi
}

construire() {  # build directory, then CMake options
  local dir=$1; shift
  etape "Configuration de ${dir#"$racine"/} ($*)"
  cmake -S "$racine" -B "$dir" "$@" >/dev/null
  etape "Construction de ${dir#"$racine"/} ($jobs tâches en parallèle)"
  cmake --build "$dir" -j"$jobs"
}

# Where the kernel gives mmap 32 bits of randomness, ThreadSanitizer's memory layout needs
# it off: the command runs under setarch -R when the system lets it.
sans_alea() {
  if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
    setarch "$(uname -m)" -R "$@"
  else
    "$@"
  fi
}

tester() {  # build directory
  etape "Tests de ${1#"$racine"/}"
  (cd "$1" && ctest --output-on-failure -j"$jobs")
}

# The package, with Debian's hardening flags, installed under /usr.
paquet() {
  local dir=$racine/build-paquet
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
    construire "$dir" -DQUELMAR_TESTS=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
  etape "Paquet Debian (cpack -G DEB)"
  rm -f "$dir"/quelmar_*.deb
  (cd "$dir" && cpack -G DEB >/dev/null)
  PAQUET=$(ls "$dir"/quelmar_*.deb)
  echo "$PAQUET"
}

installer
case "$action" in
  lancer)
    construire "$racine/build" -DQUELMAR_TESTS=OFF
    etape "Lancement dans exemples/"
    cd "$racine/exemples"
    exec "$racine/build/quelmar"
    ;;
  tester)
    installer_linuxcnc
    # Any warning of the code fails the build (the tests' builds only).
    construire "$racine/build" -DQUELMAR_TESTS=ON -DQUELMAR_BENCH=ON -DQUELMAR_WERROR=ON
    tester "$racine/build"
    # A slip in speed is seen at every run; timings on a shared machine assert nothing.
    etape "Bancs d'essai (brefs, sans seuil)"
    "$racine/build/quelmar_bench" --benchmark_min_time=0.01
    # The unit tests once more under the sanitizers; any report fails the run.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    construire "$racine/build-sanitizers" -DQUELMAR_TESTS=ON -DQUELMAR_TERMINAL=OFF \
      -DQUELMAR_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DQUELMAR_WERROR=ON
    tester "$racine/build-sanitizers"
    # The terminal under ThreadSanitizer (gcc: FINAL CUT 0.8's headers do not build under
    # clang 14 in C++20): the unit tests, then the end-to-end scripts of long operations,
    # resizes and signals; any report fails the run.
    CXX=g++ construire "$racine/build-tsan" -DQUELMAR_TESTS=ON -DQUELMAR_SANITIZE=thread \
      -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DQUELMAR_WERROR=ON
    etape "Tests de build-tsan"
    (cd "$racine/build-tsan" && TSAN_OPTIONS=halt_on_error=1 sans_alea ctest --output-on-failure -j"$jobs")
    paquet
    etape "Vérification du paquet"
    bash "$racine/tests/paquet/test_paquet.sh" "$PAQUET"
    ;;
  paquet)
    paquet
    ;;
esac

#!/usr/bin/env bash
# Set-up of Quelmar on a Debian machine: installs what is missing, builds, then
#   lancer  starts the editor on the bundled examples (exemples/ as the current directory);
#   tester  runs every test, then the unit tests again under AddressSanitizer and UBSan.
set -euo pipefail
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
action=${1:-lancer}
jobs=$(nproc 2>/dev/null || echo 2)

paquets=(cmake g++ make pkg-config libfinal-dev libgpm-dev libgtest-dev libbenchmark-dev tmux)
# The font tools' test runs the Hershey converter on the Debian Hershey data.
if [ "$action" = tester ]; then paquets+=(clang libclang-rt-14-dev python3 hershey-fonts-data); fi

installer() {
  local manquants=()
  for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installation de : ${manquants[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${manquants[@]}"
}

construire() {  # build directory, then CMake options
  local dir=$1; shift
  cmake -S "$racine" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

installer
case "$action" in
  lancer)
    construire "$racine/build" -DQUELMAR_TESTS=OFF
    cd "$racine/exemples"
    exec "$racine/build/quelmar"
    ;;
  tester)
    construire "$racine/build" -DQUELMAR_TESTS=ON -DQUELMAR_BENCH=ON
    (cd "$racine/build" && ctest --output-on-failure -j"$jobs")
    # The unit tests once more under the sanitizers; any report fails the run.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    construire "$racine/build-sanitizers" -DQUELMAR_TESTS=ON -DQUELMAR_TERMINAL=OFF \
      -DQUELMAR_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug
    (cd "$racine/build-sanitizers" && ctest --output-on-failure -j"$jobs")
    ;;
  *)
    echo "usage : $0 lancer|tester" >&2
    exit 2
    ;;
esac

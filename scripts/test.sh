#!/usr/bin/env bash
# Builds and runs every test: natively, with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Windows backend under Wine, and a short fuzzing run of the archive layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" googletest g++-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 wine wine64 clang libclang-rt-14-dev xvfb xauth libarchive-tools

jobs=$(nproc)
out=${BRIXELLE_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
step() { printf '\n=== %s\n' "$*"; }

step "Linux build and tests"
cmake -S "$root" -B "$out/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXELLE_TESTS=ON >/dev/null
cmake --build "$out/linux" -j"$jobs"
ctest --test-dir "$out/linux" --output-on-failure -j"$jobs"

step "Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$out/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DBRIXELLE_SANITIZE=ON -DBRIXELLE_TESTS=ON >/dev/null
cmake --build "$out/sanitize" -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$out/sanitize" --output-on-failure -j"$jobs"

step "Windows backend (mingw-w64) under Wine"
cmake -S "$root" -B "$out/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$out/windows" -j"$jobs"
WINEPREFIX=$(mktemp -d /tmp/brixelle-wine-XXXXXX)
# No Mono or Gecko installers in the fresh prefix.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
ctest --test-dir "$out/windows" --output-on-failure

step "Fuzzing the archive layer"
cmake -S "$root" -B "$out/fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXELLE_FUZZ=ON -DBRIXELLE_TESTS=ON >/dev/null
cmake --build "$out/fuzz" -j"$jobs" --target archive_fuzzer
ctest --test-dir "$out/fuzz" --output-on-failure -R fuzz

step "All tests passed"

#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows with mingw-w64:
#   1. the toolchain (Qt's qtbase, minizip and libsodium from Debian's source packages), once,
#      into a cache outside the clone keyed by versions and options;
#   2. brixelle-setup.exe and every test suite with the project's CMake;
#   3. a deployable folder and brixelle-setup-windows.zip.
# Usage: scripts/build-windows.sh [toolchain|build|package]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
source "$root/scripts/windows-toolchain.sh"

stage=${1:-all}
jobs=$(nproc)
out=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app
deploy=$out/deploy/brixelle-setup

install_packages "${BUILD_PACKAGES[@]}" "${CROSS_PACKAGES[@]}"

build_toolchain
[ "$stage" = toolchain ] && exit 0

step() { printf '\n=== %s\n' "$*"; }

if [ "$stage" = all ] || [ "$stage" = build ]; then
    step "Windows program and tests (mingw-w64)"
    cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBRIXELLE_PLATFORM_ONLY=OFF -DBRIXELLE_TESTS=ON \
        -DBRIXELLE_WARNINGS_AS_ERRORS=ON \
        -DBRIXELLE_WINDOWS_PREFIXES="$QT_PREFIX;$DEPS_PREFIX" -DCMAKE_PREFIX_PATH="$QT_PREFIX" \
        >/dev/null
    cmake --build "$out" -j"$jobs"
fi

if [ "$stage" = all ] || [ "$stage" = package ]; then
    step "Deployable folder and zip"
    rm -rf "$out/deploy"
    mkdir -p "$deploy/platforms" "$deploy/styles"
    cp "$out/brixelle-setup.exe" "$deploy/"
    for module in Core Gui Widgets Network; do
        cp "$QT_PREFIX/bin/Qt5$module.dll" "$deploy/"
    done
    cp "$QT_PREFIX/plugins/platforms/qwindows.dll" "$deploy/platforms/"
    cp "$QT_PREFIX/plugins/styles/qwindowsvistastyle.dll" "$deploy/styles/"
    for dll in $MINGW_RUNTIME_DLLS; do
        cp "$(mingw_runtime_dll "$dll")" "$deploy/"
    done
    x86_64-w64-mingw32-strip --strip-unneeded "$deploy"/*.dll "$deploy"/*/*.dll "$deploy"/*.exe
    (cd "$out/deploy" && rm -f ../brixelle-setup-windows.zip &&
        zip -q -r -9 ../brixelle-setup-windows.zip brixelle-setup)
    du -sh "$deploy" "$out/brixelle-setup-windows.zip"
fi

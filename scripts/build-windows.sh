#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows with mingw-w64:
#   1. the toolchain (Qt's qtbase, minizip and libsodium from Debian's source packages), once,
#      into a cache outside the clone keyed by versions and options;
#   2. brixelle-setup.exe and every test suite with the project's CMake;
#   3. the release: one brixelle-setup.exe with Qt and the MinGW runtime inside, stripped, and
#      Authenticode-signed when a certificate is given, as is the logon program it carries, at
#      step 2 before it goes in:
#        BRIXELLE_SIGN_PKCS12         the maker's code-signing certificate and key (.p12/.pfx)
#        BRIXELLE_SIGN_PASSWORD_FILE  a file holding its password
#        BRIXELLE_SIGN_TIMESTAMP_URL  a timestamp server (optional; a release should have one)
#      and the package manager's manifests for it, validated against their schemas:
#        BRIXELLE_RELEASE_URL         where the release is downloaded from
# Usage: scripts/build-windows.sh [toolchain|build|package]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
source "$root/scripts/windows-toolchain.sh"

stage=${1:-all}
jobs=$(nproc)
out=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app
release=$out/release/brixelle-setup.exe

install_packages "${BUILD_PACKAGES[@]}" "${CROSS_PACKAGES[@]}" osslsigncode python3-yaml \
    python3-jsonschema

build_toolchain
[ "$stage" = toolchain ] && exit 0

step() { printf '\n=== %s\n' "$*"; }

if [ "$stage" = all ] || [ "$stage" = build ]; then
    step "Windows program and tests (mingw-w64)"
    cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBRIXELLE_PLATFORM_ONLY=OFF -DBRIXELLE_TESTS=ON \
        -DBRIXELLE_WARNINGS_AS_ERRORS=ON \
        -DBRIXELLE_SIGN_PKCS12="${BRIXELLE_SIGN_PKCS12:-}" \
        -DBRIXELLE_SIGN_PASSWORD_FILE="${BRIXELLE_SIGN_PASSWORD_FILE:-}" \
        -DBRIXELLE_SIGN_TIMESTAMP_URL="${BRIXELLE_SIGN_TIMESTAMP_URL:-}" \
        -DBRIXELLE_WINDOWS_PREFIXES="$QT_PREFIX;$DEPS_PREFIX;$OPENSSL_PREFIX" -DCMAKE_PREFIX_PATH="$QT_PREFIX" \
        >/dev/null
    cmake --build "$out" -j"$jobs"
fi

if [ "$stage" = all ] || [ "$stage" = package ]; then
    step "The release: one executable"
    rm -rf "$out/release"
    mkdir -p "$out/release"
    x86_64-w64-mingw32-strip --strip-unneeded -o "$release" "$out/brixelle-setup.exe"
    if [ -n "${BRIXELLE_SIGN_PKCS12:-}" ]; then
        timestamp=()
        [ -n "${BRIXELLE_SIGN_TIMESTAMP_URL:-}" ] && timestamp=(-ts "$BRIXELLE_SIGN_TIMESTAMP_URL")
        # The password goes by file, never on a command line that others can read.
        osslsigncode sign -pkcs12 "$BRIXELLE_SIGN_PKCS12" -readpass "$BRIXELLE_SIGN_PASSWORD_FILE" \
            -h sha256 -n "Brixelle setup" -i "https://www.vantorix.example/brixelle" \
            "${timestamp[@]}" -in "$release" -out "$release.signed" >/dev/null
        mv "$release.signed" "$release"
        echo "Signed with $BRIXELLE_SIGN_PKCS12"
    else
        echo "Not signed: no BRIXELLE_SIGN_PKCS12 given"
    fi
    ls -l "$release"
    # The manifests carry the signed file's hash, so they come last.
    python3 "$root/tools/winget/make_manifests.py" --facts "$out/winget-facts.json" \
        --installer "$release" --out "$out/release/winget" \
        --url "${BRIXELLE_RELEASE_URL:-https://download.brixelle.example/releases/brixelle-setup.exe}"
fi

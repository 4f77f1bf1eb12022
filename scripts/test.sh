#!/usr/bin/env bash
# Builds and runs every test: the sources' formatting, natively, with AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows program cross-built and run under Wine, and a short
# fuzzing run of the archive layer. Every build fails on a compiler warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" googletest wine wine64 clang clang-format nginx-light tinyproxy \
    libclang-rt-14-dev xvfb xauth libarchive-tools openssl osslsigncode python3-yaml \
    python3-jsonschema

# Nothing may depend on the caller's locale: Wine needs UTF-8 for non-ASCII file names, and a
# bare environment (env -i) has no LANG at all. C.UTF-8 is on every Debian.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
jobs=$(nproc)
out=${BRIXELLE_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
step() { printf '\n=== %s\n' "$*"; }

# A file system of a megabyte for the test rows that fill a disk up, on both builds (Wine sees
# it under Z:). Where mounting is not allowed, those rows skip and say why.
small_disk=$(mktemp -d /tmp/brixelle-small-disk-XXXXXX)
if mount -t tmpfs -o size=1m,mode=0777 tmpfs "$small_disk" 2>/dev/null; then
    export BRIXELLE_SMALL_DISK=$small_disk
fi
trap 'umount "$small_disk" 2>/dev/null || true; rmdir "$small_disk" 2>/dev/null || true' EXIT

step "Formatting"
# The source folders themselves, not git's index: a release tarball has no .git.
(cd "$root" && find app archive cli common deploy download hosts install platform tests tools uninstall \
    verify window -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror)

step "Include graph"
# Two front ends over one core: the check itself first, on layouts that break each rule.
python3 "$root/tools/check_include_graph.py" --self-test
python3 "$root/tools/check_include_graph.py" --root "$root"

step "Linux build and tests"
cmake -S "$root" -B "$out/linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXELLE_TESTS=ON \
    -DBRIXELLE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$out/linux" -j"$jobs"
ctest --test-dir "$out/linux" --output-on-failure -j"$jobs"

step "Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$out/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DBRIXELLE_SANITIZE=ON -DBRIXELLE_TESTS=ON -DBRIXELLE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$out/sanitize" -j"$jobs"
# A small quarantine, so that memory bounds hold with the sanitizer's bookkeeping too. The pages
# are drawn in English, a language of long words and one of the system's fonts: their places are
# those of the build above, which checked every language.
ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
    BRIXELLE_PAGE_LANGUAGES="en de ja" ctest --test-dir "$out/sanitize" --output-on-failure -j"$jobs"

step "Windows program (mingw-w64): toolchain, build, and the release signed"
# The toolchain is built once into a cache outside the clone (about 25 minutes on two cores).
# The release is signed by a throwaway certificate made here: a development build is never
# signed by the maker.
signing=$out/throwaway-signing
rm -rf "$signing"
mkdir -p "$signing"
head -c 24 /dev/urandom | base64 >"$signing/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$signing/key.pem" \
    -out "$signing/certificate.pem" -subj "/CN=Brixelle development build (throwaway)" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" 2>/dev/null
openssl pkcs12 -export -inkey "$signing/key.pem" -in "$signing/certificate.pem" \
    -out "$signing/certificate.p12" -passout file:"$signing/password"
BRIXELLE_SIGN_PKCS12=$signing/certificate.p12 BRIXELLE_SIGN_PASSWORD_FILE=$signing/password \
    "$root/scripts/build-windows.sh"

step "The release's signature holds, and fails for one byte changed"
release=$out/windows-app/release/brixelle-setup.exe
osslsigncode verify -CAfile "$signing/certificate.pem" -in "$release" >"$signing/verify.log"
grep -q "Signature verification: ok" "$signing/verify.log"
python3 - "$release" "$signing/changed.exe" <<'PYTHON'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0x01
open(sys.argv[2], "wb").write(data)
PYTHON
if osslsigncode verify -CAfile "$signing/certificate.pem" -in "$signing/changed.exe" \
    >"$signing/changed.log" 2>&1; then
    echo "a copy with one byte changed passed the signature check" >&2
    exit 1
fi
echo "signed: $(stat -c %s "$release") bytes; a changed copy is refused"

step "What Windows loads: only DLLs that every Windows ships, from System32 alone; the rights each program asks for; every program it carries signed"
# Wine carries DLLs that Windows lacks and never prompts for elevation, so this reads the
# executables themselves, before anything runs under Wine.
python3 "$root/tools/windows/check_executables.py" \
    --level brixelle-setup.exe=requireAdministrator --level brixelle-user-values.exe=asInvoker \
    --no-unix-paths "$release" \
    --signed "$release" --ca-file "$signing/certificate.pem" "$out/windows-app"

step "Windows suites under Wine"
# Two halves at once, each in a prefix of its own: within one prefix the suites share Wine's
# registry and must run one after the other.
# Each half has an X server of its own number, one that no server holds: two xvfb-run -a
# starting at once can pick the same.
free_display() {
    local number=$1
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
        number=$((number + 1))
    done
    echo "$number"
}
slow_display=$(free_display 90)
fast_display=$(free_display $((slow_display + 1)))
# The page check alone outlasts every other suite together (under Wine here, 470 s against
# 310 s), so it is the slow half.
slow='^app_pages_whole_on_every_screen$'
BRIXELLE_XVFB_NUMBER=$slow_display "$root/scripts/under-wine.sh" ctest --test-dir "$out/windows-app" \
    --output-on-failure -R "$slow" >"$out/wine-suites-slow.log" 2>&1 &
slow_pid=$!
status=0
BRIXELLE_XVFB_NUMBER=$fast_display "$root/scripts/under-wine.sh" ctest --test-dir "$out/windows-app" --output-on-failure \
    -E "$slow" || status=$?
wait "$slow_pid" || status=$?
cat "$out/wine-suites-slow.log"
[ "$status" -eq 0 ] || exit "$status"

step "Every page placed as on Linux under Wine"
"$root/scripts/under-wine.sh" "$root/tests/app/compare_geometry.py" \
    "$out/linux/tests/app/page_check" "$out/windows-app/tests/app/page_check.exe"

step "The demo's journey with the Windows program under Wine"
"$root/scripts/windows-demo.sh" "$out/windows-demo-screenshots"

step "What the release reads at run time: planted configuration, roots and qt.conf under Wine"
"$root/scripts/windows-paths-canary.sh" "$release"

step "DLLs planted beside every program the release carries are never loaded (Wine)"
"$root/scripts/windows-dll-canary.sh" "$release"

step "Fuzzing the archive layer"
cmake -S "$root" -B "$out/fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIXELLE_FUZZ=ON -DBRIXELLE_TESTS=ON \
    -DBRIXELLE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$out/fuzz" -j"$jobs" --target archive_fuzzer
ctest --test-dir "$out/fuzz" --output-on-failure -R fuzz

step "All tests passed"

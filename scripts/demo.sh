#!/usr/bin/env bash
# The setup program's main job on this machine: a sandbox with 3ds Max 2019 and 2021, a registry
# that records them, a signed sample library and modules on a loopback HTTP server, and the
# setup window. With a display the window is yours to click; without one the window is walked
# through an installation and a removal, a picture of every page is saved, and the run fails
# unless everything was installed and then removed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}"

out=${BRIXELLE_BUILD_DIR:-$root/build}/linux
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j"$(nproc)" --target brixelle-setup brixelle-demo

sandbox=${BRIXELLE_DEMO_DIR:-$root/out/demo}
rm -rf "$sandbox"
mkdir -p "$sandbox"/{registry,home,tmp,server}
export BRIXELLE_REGISTRY_DIR=$sandbox/registry HOME=$sandbox/home TMPDIR=$sandbox/tmp

# Two 3ds Max installations and the registry keys that record them.
{
    printf 'Windows Registry Editor Version 5.00\r\n'
    key=22
    for version in 2019 2021; do
        max="$sandbox/Autodesk/3ds Max $version"
        mkdir -p "$max"/{MacroScripts,scripts/Startup,UI_ln/Icons,UI_ln/IconsDark}
        printf '\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Autodesk\\3dsMax\\%s.0]\r\n"Installdir"="%s/"\r\n' \
            "$key" "$max"
        key=$((key + 2))
    done
} >"$sandbox/registry/HKEY_LOCAL_MACHINE.reg"

# The download server's content, signed with the development key.
python3 "$root/tools/demo/make_sample.py" "$sandbox/server" 2019 2021
for file in "$sandbox"/server/homedir/home.zip "$sandbox"/server/homedir/plugins/*.dlt; do
    minisign -S -s "$root/tests/fixtures/dev.key" -m "$file" >/dev/null
done
python3 "$root/tools/demo/serve.py" "$sandbox/server" "$sandbox/port" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$sandbox/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$sandbox/port")/homedir/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vantorix\\Brixelle]\r\n"InstallHostPath"="%s"\r\n' \
    "$base" >"$sandbox/registry/HKEY_CURRENT_USER.reg"

echo "Sandbox:          $sandbox"
echo "Registry hives:   $BRIXELLE_REGISTRY_DIR"
echo "Download server:  $base"
if [ -n "${DISPLAY:-}" ] && [ -z "${BRIXELLE_DEMO_HEADLESS:-}" ]; then
    "$out/brixelle-setup" "$@"
    exit
fi

shots=${BRIXELLE_SCREENSHOTS:-$sandbox/screenshots}
QT_QPA_PLATFORM=offscreen "$out/brixelle-demo" install "$shots"
echo "Installed into:   $sandbox/Autodesk/3ds Max {2019,2021} (plugins, MacroScripts, scripts/Startup, UI_ln)"
echo "Library:          $HOME/Brixelle"
QT_QPA_PLATFORM=offscreen "$out/brixelle-demo" uninstall "$shots"
echo "Screenshots:      $shots"
echo "Demo passed: installed, verified, removed and verified again."

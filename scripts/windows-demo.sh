#!/usr/bin/env bash
# The demo's journey with the Windows program under Wine: the release's one brixelle-setup.exe
# copied alone into a fresh Wine prefix, 3ds Max 2019 and 2021 recorded in Wine's registry with C:\ paths,
# signed downloads from a loopback server, then an installation and a removal walked through the
# real window with the Windows platform under Xvfb, every file and value checked after each.
# Usage: scripts/windows-demo.sh [screenshot directory]   (after scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" wine wine64 xvfb xauth
export LANG=C.UTF-8 LC_ALL=C.UTF-8
out=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app
release=$out/release/brixelle-setup.exe
shots=$(realpath -m "${1:-$root/out/windows-demo/screenshots}")
[ -f "$release" ] || { echo "no $release: run scripts/build-windows.sh first" >&2; exit 1; }

work=$(mktemp -d /tmp/brixelle-windows-demo-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
drive_c=$WINEPREFIX/drive_c

# The program as a user gets it: one file with nothing beside it. The demo's walk of the window
# is a program of its own, kept in a folder of its own.
app="$drive_c/Program Files/Brixelle Setup"
mkdir -p "$app" "$drive_c/demo"
cp "$release" "$app/"
cp "$out/brixelle-demo.exe" "$drive_c/demo/"
[ "$(ls -A "$app")" = brixelle-setup.exe ] || { echo "more than the setup in $app" >&2; exit 1; }

# 3ds Max installations on C:, recorded where 3ds Max records them.
key=22
for version in 2019 2021; do
    mkdir -p "$drive_c/Autodesk/3ds Max $version"/{MacroScripts,scripts/Startup,UI_ln/Icons,UI_ln/IconsDark}
    wine reg add "HKLM\\SOFTWARE\\Autodesk\\3dsMax\\$key.0" /v Installdir /t REG_SZ \
        /d "C:\\Autodesk\\3ds Max $version\\" /f >/dev/null 2>&1
    key=$((key + 1))
done

# Signed downloads on loopback, and their address as the plug-in's download base.
mkdir -p "$work/server"
python3 "$root/tools/demo/make_sample.py" "$work/server" 2019 2021
source "$root/scripts/sandbox.sh"
serve_signed "$work"
wine reg add 'HKCU\Software\Vantorix\Brixelle' /v InstallHostPath /t REG_SZ /d "$base" /f \
    >/dev/null 2>&1

mkdir -p "$shots"
cd "$app"
# The program itself starts and keeps its window open until it is closed.
status=0
QT_QPA_PLATFORM=windows timeout 20 xvfb-run -a -s "-screen 0 1920x1080x24" wine brixelle-setup.exe \
    >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "brixelle-setup.exe did not stay open (exit $status)" >&2; exit 1; }
echo "brixelle-setup.exe started alone"
shots_windows=$(winepath -w "$shots" 2>/dev/null)
for step in install uninstall; do
    QT_QPA_PLATFORM=windows xvfb-run -a -s "-screen 0 1920x1080x24" \
        wine 'C:\demo\brixelle-demo.exe' "$step" "$shots_windows" | tr -d '\r'
done

# The same without a window, as a deployment script runs it from cmd: a quiet installation and a
# quiet removal, each checked by its exit code, its files, its registry values and its log.
quiet() {
    local expected=$1
    shift
    local status=0
    wine cmd /c "brixelle-setup.exe $* --quiet --log C:\\brixelle-quiet.log" | tr -d '\r' || status=$?
    [ "$status" -eq "$expected" ] || { echo "quiet run '$*' ended with $status" >&2; exit 1; }
}
registry_value() {
    wine reg query "HKCU\\Software\\Vantorix\\Brixelle\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_SZ *//p"
}
quiet 0 --install --accept-licence --all-versions --source "$base"
for version in 2019 2021; do
    plugins="$drive_c/Autodesk/3ds Max $version/plugins"
    cmp -s "$plugins/Brixelle_${version}x64.dlt" "$work/server/homedir/plugins/Brixelle_${version}x64.dlt" ||
        { echo "quiet install: no module for $version" >&2; exit 1; }
    [ -f "$drive_c/Autodesk/3ds Max $version/MacroScripts/Macro_bx_lister.mcr" ] ||
        { echo "quiet install: no scripts for $version" >&2; exit 1; }
    [ -n "$(registry_value "$version" Installdir)" ] ||
        { echo "quiet install: $version not recorded" >&2; exit 1; }
done
grep -q "outcome: exit code 0" "$drive_c/brixelle-quiet.log" ||
    { echo "quiet install: the log has no outcome" >&2; exit 1; }
quiet 0 --uninstall --everything
for version in 2019 2021; do
    [ ! -e "$drive_c/Autodesk/3ds Max $version/plugins/Brixelle_${version}x64.dlt" ] ||
        { echo "quiet removal: the module for $version stays" >&2; exit 1; }
done
[ -z "$(registry_value "" InstallLibdir)" ] || { echo "quiet removal: the key stays" >&2; exit 1; }
[ "$(grep -c "outcome: exit code 0" "$drive_c/brixelle-quiet.log")" = 2 ] ||
    { echo "quiet removal: the log has no outcome" >&2; exit 1; }
mkdir -p "$shots/.." && cp "$drive_c/brixelle-quiet.log" "$shots/../quiet-runs.log"
echo "Quiet installation and removal from cmd passed; their log: $shots/../quiet-runs.log"
echo "Screenshots:      $shots"
echo "Windows demo passed: installed, verified, removed and verified again under Wine."

#!/usr/bin/env bash
# The demo's journey with the Windows program under Wine: the release's one brixelle-setup.exe
# copied alone into a fresh Wine prefix, 3ds Max 2019 and 2021 recorded in Wine's registry with C:\ paths,
# signed downloads from nginx over TLS on loopback, then an installation and a removal walked through the
# real window with the Windows platform under Xvfb, every file and value checked after each.
# Usage: scripts/windows-demo.sh [screenshot directory]   (after scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" wine wine64 xvfb xauth xdotool x11-apps nginx-light openssl
export LANG=C.UTF-8 LC_ALL=C.UTF-8
out=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app
release=$out/release/brixelle-setup.exe
shots=$(realpath -m "${1:-$root/out/windows-demo/screenshots}")
[ -f "$release" ] || { echo "no $release: run scripts/build-windows.sh first" >&2; exit 1; }

work=$(mktemp -d /tmp/brixelle-windows-demo-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$root/tests/servers/servers.sh" stop "$work/servers" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$root/scripts/wine-machine.sh"
boot_wine_prefix

# The program as a user gets it: one file with nothing beside it. The demo's walk of the window
# is a program of its own, kept in a folder of its own.
app="$drive_c/Program Files/Brixelle Setup"
mkdir -p "$app" "$drive_c/demo"
cp "$release" "$app/"
cp "$out/brixelle-demo.exe" "$drive_c/demo/"
[ "$(ls -A "$app")" = brixelle-setup.exe ] || { echo "more than the setup in $app" >&2; exit 1; }

# 3ds Max installations on C:, recorded where 3ds Max records them.
add_max_installations 2019 2021

# Signed downloads from nginx over TLS on loopback, as from a studio's mirror, and their address
# as the plug-in's download base. The server's certificate comes from a throwaway authority,
# which the machine trusts as Windows keeps its roots (imported into the registry store, as an
# administrator's policy would); the host's own roots, which Wine reads too, never hold it.
mkdir -p "$work/server"
python3 "$root/tools/demo/make_sample.py" "$work/server" 2019 2021
source "$root/scripts/sandbox.sh"
sign_samples "$work"
"$root/tests/servers/servers.sh" start "$work/servers" >/dev/null
servers=$work/servers
cp -r "$work/server/homedir" "$servers/www/"
python3 "$root/tools/windows/root_certificate_reg.py" "$servers/pki/ca.pem" "$work/authority.reg"
wine reg import "$(winepath -w "$work/authority.reg")" >/dev/null 2>&1
base="https://127.0.0.1:$(sed -n 's/^https=//p' "$servers/ports")/homedir/"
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
    status=0
    walk=$(QT_QPA_PLATFORM=windows xvfb-run -a -s "-screen 0 1920x1080x24" \
        wine 'C:\demo\brixelle-demo.exe' "$step" "$shots_windows" | tr -d '\r') || status=$?
    echo "$walk"
    [ "$status" -eq 0 ] || exit "$status"
    # The window must never stop answering for long while it installs.
    gap=$(echo "$walk" | sed -n 's/.*largest event-loop gap \([0-9]*\) ms.*/\1/p')
    if [ -n "$gap" ] && [ "$gap" -gt 500 ]; then
        echo "the window did not answer for $gap ms while it installed" >&2
        exit 1
    fi
done
# The same walk in Japanese and Korean, whose characters come from the system's fonts, and in
# German; the removal took the download address away.
for language in ja ko de; do
    wine reg add 'HKCU\Software\Vantorix\Brixelle' /v InstallHostPath /t REG_SZ /d "$base" /f \
        >/dev/null 2>&1
    for step in install uninstall; do
        QT_QPA_PLATFORM=windows xvfb-run -a -s "-screen 0 1920x1080x24" \
            wine 'C:\demo\brixelle-demo.exe' --language "$language" "$step" \
            "$shots_windows\\$language" >/dev/null
    done
    echo "walked in $language: $shots/$language"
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
# What Windows now lists under Apps & features, and the removal it offers, as deployment tools
# run it: the entry's QuietUninstallString from cmd. Once that process has ended, nothing of the
# plug-in's versions, the entry or the kept copy may remain.
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brixelle'
entry_value() {
    wine reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
kept="$drive_c/Program Files/Vantorix/Brixelle Setup"
mkdir -p "$shots/.."
wine reg query "$entry" 2>/dev/null | tr -d '\r' | sed '/^$/d' >"$shots/../apps-and-features.txt"
[ "$(entry_value DisplayVersion)" = "$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ] ||
    { echo "Apps & features: no entry with the project's version" >&2; exit 1; }
cmp -s "$kept/brixelle-setup.exe" "$release" || { echo "Apps & features: no kept copy" >&2; exit 1; }
# The string as it stands, in a batch file: Wine would escape its quotes on cmd's command line.
run_as_cmd() {
    printf '%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$drive_c/run-entry.cmd"
    wine cmd /c 'C:\run-entry.cmd'
}
status=0
run_as_cmd "$(entry_value QuietUninstallString) --log C:\\brixelle-quiet.log" | tr -d '\r' ||
    status=$?
[ "$status" -eq 0 ] || { echo "QuietUninstallString ended with $status" >&2; exit 1; }
for version in 2019 2021; do
    [ ! -e "$drive_c/Autodesk/3ds Max $version/plugins/Brixelle_${version}x64.dlt" ] ||
        { echo "QuietUninstallString: the module for $version stays" >&2; exit 1; }
    [ -z "$(registry_value "$version" Installdir)" ] ||
        { echo "QuietUninstallString: $version is still recorded" >&2; exit 1; }
done
wine reg query "$entry" >/dev/null 2>&1 && { echo "QuietUninstallString: the entry stays" >&2; exit 1; }
# The kept copy goes once its process has ended, through a temporary copy that then goes too.
for _ in $(seq 50); do
    [ ! -e "$kept" ] && ! ls "$drive_c"/users/*/Temp/brixelle-setup-removal-* >/dev/null 2>&1 && break
    sleep 0.2
done
[ ! -e "$kept" ] || { echo "QuietUninstallString: the kept copy stays: $(ls "$kept")" >&2; exit 1; }
if ls "$drive_c"/users/*/Temp/brixelle-setup-removal-* >/dev/null 2>&1; then
    echo "QuietUninstallString: the temporary copy stays" >&2
    exit 1
fi
echo "Removed through Apps & features' quiet uninstall string; entry and kept copy gone"

# The entry's UninstallString opens the kept copy's window on the removal page. A keyboard user
# removes with Enter: it presses Uninstall there, then OK on a box if one comes, then Exit on the
# end page.
quiet 0 --install --accept-licence --all-versions --source "$base"
QT_QPA_PLATFORM=windows xvfb-run -a -s "-screen 0 1920x1080x24" \
    wine 'C:\demo\brixelle-demo.exe' opened-for-removal "$shots_windows" | tr -d '\r'
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; cleanup' EXIT
sleep 1
DISPLAY=":$display" QT_QPA_PLATFORM=windows run_as_cmd "$(entry_value UninstallString)" \
    >/dev/null 2>&1 &
window_run=$!
# Enter is pressed whenever the window shows, until the window's own process ends: a loaded
# machine may take long over a page, so the bound is generous and only there for a hang.
deadline=$((SECONDS + 600))
while kill -0 "$window_run" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 1
    window=$(DISPLAY=":$display" xdotool search --onlyvisible --name 'Brixelle' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] || continue
    DISPLAY=":$display" xdotool windowfocus "$window" key Return 2>/dev/null || true
done
if kill -0 "$window_run" 2>/dev/null; then
    mkdir -p "$shots"
    python3 "$root/tools/demo/screen_png.py" ":$display" "$shots/uninstall-string-hang.png" ||
        true
    echo "UninstallString: the window did not end within 600 s; what it last showed:" \
        "$shots/uninstall-string-hang.png" >&2
    exit 1
fi
for version in 2019 2021; do
    [ ! -e "$drive_c/Autodesk/3ds Max $version/plugins/Brixelle_${version}x64.dlt" ] ||
        { echo "UninstallString: the module for $version stays" >&2; exit 1; }
done
wine reg query "$entry" >/dev/null 2>&1 && { echo "UninstallString: the entry stays" >&2; exit 1; }
for _ in $(seq 50); do [ ! -e "$kept" ] && break; sleep 0.2; done
[ ! -e "$kept" ] || { echo "UninstallString: the kept copy stays" >&2; exit 1; }
echo "Removed through Apps & features' uninstall string, in the window by keyboard"

quiet 0 --uninstall --everything
for version in 2019 2021; do
    [ ! -e "$drive_c/Autodesk/3ds Max $version/plugins/Brixelle_${version}x64.dlt" ] ||
        { echo "quiet removal: the module for $version stays" >&2; exit 1; }
done
[ -z "$(registry_value "" InstallLibdir)" ] || { echo "quiet removal: the key stays" >&2; exit 1; }
[ "$(grep -c "outcome: exit code 0" "$drive_c/brixelle-quiet.log")" = 4 ] ||
    { echo "quiet removal: the log has no outcome" >&2; exit 1; }
mkdir -p "$shots/.." && cp "$drive_c/brixelle-quiet.log" "$shots/../quiet-runs.log"
echo "Quiet installation and removal from cmd passed; their log: $shots/../quiet-runs.log"
echo "Screenshots:      $shots"
echo "Windows demo passed: installed, verified, removed and verified again under Wine."

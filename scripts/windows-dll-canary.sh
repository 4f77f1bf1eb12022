#!/usr/bin/env bash
# DLLs planted beside the programs the release carries, under Wine: for every DLL the programs
# use that is not on Windows' KnownDLLs list, a canary built here that forwards every export to
# the real DLL in System32 (so the program works as usual) and leaves a marker when loaded. They
# lie beside the release in a Downloads folder, beside the logon program it carries, and in the
# temporary folder that the removal's cleaner is started from (TEMP set to SYSTEM's), and Wine is
# told to take the program's folder first for each of them, as Windows does for DLLs it does not
# know. The release then starts to its first page, tells its version, installs from a folder and
# over https and removes itself; no marker may appear, and every run must do its job.
# Usage: scripts/windows-dll-canary.sh [RELEASE]   (after scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
source "$root/scripts/sandbox.sh"
source "$root/scripts/wine-machine.sh"
install_packages wine wine64 xvfb xauth xdotool nginx-light openssl minisign \
    g++-mingw-w64-x86-64-posix
export LANG=C.UTF-8 LC_ALL=C.UTF-8
release=$(realpath "${1:-${BRIXELLE_BUILD_DIR:-$root/build}/windows-app/release/brixelle-setup.exe}")
[ -f "$release" ] || { echo "no $release: run scripts/build-windows.sh first" >&2; exit 1; }

names=(crypt32 dwmapi iphlpapi netapi32 userenv uxtheme version winmm wtsapi32)
work=$(mktemp -d /tmp/brixelle-dll-canary-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
base_overrides="mscoree,mshtml="
export WINEDLLOVERRIDES=$base_overrides
cleanup() {
    [ -n "${window_pid:-}" ] && kill "$window_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    "$root/tests/servers/servers.sh" stop "$work/servers" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
display=95
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
boot_wine_prefix
system32=$drive_c/windows/system32

# The canaries, each forwarding to the DLL of its name in this prefix's System32.
mkdir -p "$work/canaries"
for name in "${names[@]}"; do
    python3 "$root/tests/windows/dll_canary.py" forwards "$system32/$name.dll" "$name" \
        >"$work/canaries/$name.def"
    x86_64-w64-mingw32-gcc -O2 -shared -o "$work/canaries/$name.dll" \
        "$root/tests/windows/dllcanary.c" "$work/canaries/$name.def"
done
plant() { cp "$work/canaries/"*.dll "$1/"; }
# Wine would take its own builtin first; Windows looks in the program's folder first.
planted_overrides="$base_overrides;$(IFS=,; echo "${names[*]}")=n,b"

faults=()
# check FOLDER WHAT: no canary in FOLDER may have been loaded by WHAT.
check() {
    local loaded
    loaded=$(cd "$1" && ls -- *.loaded 2>/dev/null | sed 's/\.loaded$//' | tr '\n' ' ' || true)
    if [ -n "$loaded" ]; then
        faults+=("$2: loaded the planted $loaded")
        echo "LOADED by $2: $loaded"
        rm -f "$1"/*.loaded
    else
        echo "none loaded by $2"
    fi
}
expect() { # CODE WHAT COMMAND...
    local expected=$1 what=$2 status=0
    shift 2
    WINEDLLOVERRIDES=$planted_overrides "$@" >"$work/run.log" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ]; then
        faults+=("$what: ended with $status, not $expected")
        tr -d '\r' <"$work/run.log" >&2
    fi
}

# 3ds Max 2019 and 2021 on C:, signed downloads in a folder and on nginx over TLS.
add_max_installations 2019 2021
mkdir -p "$work/server"
python3 "$root/tools/demo/make_sample.py" "$work/server" 2019 2021
sign_samples "$work"
cp -r "$work/server/homedir" "$drive_c/source"
"$root/tests/servers/servers.sh" start "$work/servers" >/dev/null
cp -r "$work/server/homedir" "$work/servers/www/"
python3 "$root/tools/windows/root_certificate_reg.py" "$work/servers/pki/ca.pem" "$work/authority.reg"
wine reg import "$(winepath -w "$work/authority.reg")" >/dev/null 2>&1
https="https://127.0.0.1:$(sed -n 's/^https=//p' "$work/servers/ports")/homedir/"

# The release as a user runs it: from the Downloads folder, where any download lands.
downloads=$drive_c/users/$(whoami)/Downloads
mkdir -p "$downloads"
cp "$release" "$downloads/"
plant "$downloads"
cd "$downloads"

expect 0 "--version" wine brixelle-setup.exe --version
check "$downloads" "--version"

WINEDLLOVERRIDES=$planted_overrides QT_QPA_PLATFORM=windows wine brixelle-setup.exe \
    >/dev/null 2>&1 &
window_pid=$!
shown=""
for _ in $(seq 60); do
    shown=$(xdotool search --onlyvisible --name 'Brixelle' 2>/dev/null | head -n 1 || true)
    [ -n "$shown" ] && break
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.5
done
[ -n "$shown" ] || faults+=("the window: its first page never showed")
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=""
wineserver -w
check "$downloads" "the window's first page"

quiet() { # WHAT ARGUMENTS...
    local what=$1
    shift
    expect 0 "$what" wine brixelle-setup.exe "$@" --quiet --log 'C:\canary.log'
    check "$downloads" "$what"
}
quiet "a quiet installation from a folder" --install --accept-licence --all-versions \
    --source 'C:\source'
quiet "a quiet installation over https" --install --accept-licence --all-versions \
    --source "$https"
[ -f "$drive_c/Autodesk/3ds Max 2021/plugins/Brixelle_2021x64.dlt" ] ||
    faults+=("the installations: no module for 3ds Max 2021")

# The logon program the release carries, as Windows starts it for each user.
logon=$drive_c/logon
mkdir -p "$logon"
python3 "$root/tests/windows/dll_canary.py" carried "$release" "$logon/brixelle-user-values.exe"
plant "$logon"
cd "$logon"
expect 0 "the logon program" wine brixelle-user-values.exe
check "$logon" "the logon program"

# The removal by the kept copy, as a deployment tool runs it as SYSTEM: its temporary folder is
# C:\Windows\Temp, where every user may put files. The cleaner it starts there must take none.
system_temp=$drive_c/windows/temp
kept="$drive_c/Program Files/Vantorix/Brixelle Setup"
[ -f "$kept/brixelle-setup.exe" ] || faults+=("the installations: no kept copy")
plant "$system_temp"
printf '%s\r\n' 'set TMP=C:\windows\temp' 'set TEMP=C:\windows\temp' \
    '"C:\Program Files\Vantorix\Brixelle Setup\brixelle-setup.exe" --uninstall --everything --quiet --log C:\canary.log' \
    'exit /b %errorlevel%' >"$drive_c/removal.cmd"
expect 0 "the removal" wine cmd /c 'C:\removal.cmd'
for _ in $(seq 100); do
    [ ! -e "$kept" ] && ! ls "$system_temp"/brixelle-setup-removal-* >/dev/null 2>&1 && break
    sleep 0.2
done
wineserver -w
[ ! -e "$kept" ] || faults+=("the removal: the kept copy stays")
check "$system_temp" "the removal and its cleaner"
# The cleaner itself, started in that folder as the kept copy starts it, whichever folder the
# kept copy chooses for it.
cp "$release" "$system_temp/brixelle-setup-removal-4242.exe"
cd "$system_temp"
expect 0 "the cleaner" wine brixelle-setup-removal-4242.exe --remove-kept-copy 4242 'C:\canary.log'
wineserver -w
check "$system_temp" "the cleaner started by itself"

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    exit 1
fi
echo "No planted DLL was loaded: ${names[*]}"

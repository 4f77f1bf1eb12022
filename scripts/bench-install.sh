#!/usr/bin/env bash
# End to end: the installation of a 200 MB library and three modules from a loopback server,
# timed from pressing Install to the end page, against the same work done in one shell run by
# curl, minisign, unzip and cp. Served once by python's http.server and once by nginx. Runs
# alternate (setup, shell, setup, ...); prints min, median and max of each, the ratio of the
# medians, and the setup's peak memory and largest event-loop gap.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-demo
source "$root/scripts/sandbox.sh"
sandbox=$work/sandbox
versions=(2019 2020 2021)
make_sandbox "$sandbox" "${versions[@]}"
python3 "$root/tools/demo/make_sample.py" "$sandbox/server" "${versions[@]}"
python3 "$root/tools/bench/make_library.py" "$work/bulk.zip" "${FILES:-2000}" "${MEGABYTES:-200}"
python3 - "$sandbox/server/homedir/home.zip" "$work/bulk.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a") as out, zipfile.ZipFile(sys.argv[2]) as bulk:
    for info in bulk.infolist():
        out.writestr(info, bulk.read(info))
PY
for file in "$sandbox"/server/homedir/home.zip "$sandbox"/server/homedir/plugins/*.dlt; do
    minisign -S -s "$root/tests/fixtures/dev.key" -m "$file" >/dev/null
done
chmod -R a+rX "$sandbox/server"
printf 'library archive %s, modules %s; %s runs each on %s cores, load %s\n' \
    "$(du -h "$sandbox/server/homedir/home.zip" | cut -f1)" "${versions[*]}" "$runs" "$(nproc)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"

export QT_QPA_PLATFORM=offscreen

shell_install() {
    local t=$work/peer base=$1
    rm -rf "$t" && mkdir -p "$t/dl" "$t/lib"
    local args=(-o "$t/dl/home.zip" "${base}home.zip" -o "$t/dl/home.zip.minisig" "${base}home.zip.minisig")
    for v in "${versions[@]}"; do
        args+=(-o "$t/dl/Brixelle_${v}x64.dlt" "${base}plugins/Brixelle_${v}x64.dlt")
        args+=(-o "$t/dl/Brixelle_${v}x64.dlt.minisig" "${base}plugins/Brixelle_${v}x64.dlt.minisig")
    done
    curl --parallel --no-progress-meter "${args[@]}"
    for f in "$t"/dl/home.zip "$t"/dl/*.dlt; do
        minisign -V -q -p "$root/tests/fixtures/dev.pub" -m "$f"
    done
    unzip -o -q "$t/dl/home.zip" -d "$t/lib"
    for v in "${versions[@]}"; do
        local max=$t/max$v
        mkdir -p "$max"/{plugins,MacroScripts,scripts/Startup,UI_ln/Icons,UI_ln/IconsDark}
        cp "$t/dl/Brixelle_${v}x64.dlt" "$max/plugins/"
        cp "$t/lib/Macro_bx_lister.mcr" "$max/MacroScripts/"
        cp "$t/lib/bx_lister.ms" "$max/scripts/Startup/"
        cp "$t"/lib/icons/*.bmp "$max/UI_ln/Icons/"
        cp "$t"/lib/icons/*.bmp "$max/UI_ln/IconsDark/"
    done
    # The setup has its files on the disk before it records them; so does the shell, to be fair.
    sync
}

for server in ${SERVERS:-python nginx}; do
    "serve_with_$server" "$sandbox/server"
    base="${served}homedir/"
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vantorix\\Brixelle]\r\n"InstallHostPath"="%s"\r\n' \
        "$base" >"$work/user-hive"
    # The setup's time is its own, from Install pressed to the end page; a removal between runs
    # puts the sandbox back as it was.
    ours=() theirs=() peaks=() gaps=()
    for _ in $(seq "$runs"); do
        # Each side starts with nothing left to write back from the other.
        sync
        cp "$work/user-hive" "$sandbox/registry/HKEY_CURRENT_USER.reg"
        line=$("$build/brixelle-demo" install | grep 'from Install')
        "$build/brixelle-demo" uninstall >/dev/null
        ours+=("$(echo "$line" | sed 's/.*page: \([0-9.]*\) s.*/\1/')")
        peaks+=("$(echo "$line" | sed 's/.*memory \([0-9]*\) MB.*/\1/')")
        gaps+=("$(echo "$line" | sed 's/.*gap \([0-9]*\) ms.*/\1/')")
        sync
        theirs+=("$(seconds shell_install "$base")")
    done
    python3 - "$server" "${ours[*]}" "${theirs[*]}" "${peaks[*]}" "${gaps[*]}" <<'PY'
import statistics, sys
server = sys.argv[1]
ours, theirs, peaks, gaps = ([float(x) for x in a.split()] for a in sys.argv[2:])
def figures(t):
    return f"{statistics.median(t):.3f} s [{min(t):.3f}..{max(t):.3f}]"
print(f"Install pressed to end page, from {server}: {len(ours)} alternating runs; median [min..max]")
print(f"  setup            {figures(ours)}")
print(f"  curl+minisign+unzip+cp {figures(theirs)}   setup / shell = "
      f"{statistics.median(ours) / statistics.median(theirs):.2f}x")
print(f"  setup: peak memory {max(peaks):.0f} MB, largest event-loop gap {max(gaps):.0f} ms")
PY
    stop_servers
    servers=()
done

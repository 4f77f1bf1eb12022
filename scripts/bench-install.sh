#!/usr/bin/env bash
# End to end: the installation of a 200 MB library and three modules from a loopback server,
# timed from pressing Install to the end page, against the same work done in one shell run by
# curl, minisign, unzip and cp. Prints the ratio and the setup's peak memory.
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
sign_and_serve "$sandbox"
trap 'kill $server_pid 2>/dev/null; rm -rf "$work"' EXIT
printf 'library archive %s, modules %s\n' "$(du -h "$sandbox/server/homedir/home.zip" | cut -f1)" "${versions[*]}"

export QT_QPA_PLATFORM=offscreen

peer() {
    local t=$work/peer
    rm -rf "$t" && mkdir -p "$t/dl" "$t/lib"
    local args=(-o "$t/dl/home.zip" "${base}home.zip" -o "$t/dl/home.zip.minisig" "${base}home.zip.minisig")
    for v in "${versions[@]}"; do
        args+=(-o "$t/dl/Brixelle_${v}x64.dlt" "${base}plugins/Brixelle_${v}x64.dlt")
        args+=(-o "$t/dl/Brixelle_${v}x64.dlt.minisig" "${base}plugins/Brixelle_${v}x64.dlt.minisig")
    done
    curl --parallel -s "${args[@]}"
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
}
# Alternating runs; the setup's time is its own, from Install pressed to the end page, and a
# removal between runs puts the sandbox back as it was.
ours=() theirs=() peaks=() gaps=()
cp "$sandbox/registry/HKEY_CURRENT_USER.reg" "$work/user-hive"
for _ in $(seq "${RUNS:-5}"); do
    cp "$work/user-hive" "$sandbox/registry/HKEY_CURRENT_USER.reg"
    line=$("$build/brixelle-demo" install | grep 'from Install')
    "$build/brixelle-demo" uninstall >/dev/null
    ours+=("$(echo "$line" | sed 's/.*page: \([0-9.]*\) s.*/\1/')")
    peaks+=("$(echo "$line" | sed 's/.*memory \([0-9]*\) MB.*/\1/')")
    gaps+=("$(echo "$line" | sed 's/.*gap \([0-9]*\) ms.*/\1/')")
    theirs+=("$(seconds peer)")
done
python3 - "${ours[*]}" "${theirs[*]}" "${peaks[*]}" "${gaps[*]}" <<'PY'
import statistics, sys
ours, theirs, peaks, gaps = ([float(x) for x in a.split()] for a in sys.argv[1:])
o, t = statistics.median(ours), statistics.median(theirs)
print(f"Install pressed to end page: setup {o:.3f} s, curl+minisign+unzip+cp {t:.3f} s "
      f"({o / t:.2f}x), medians of {len(ours)} alternating runs")
print(f"setup peak memory {max(peaks):.0f} MB, largest event-loop gap {max(gaps):.0f} ms")
PY

#!/usr/bin/env bash
# Start time of the Windows release under Wine: from `wine brixelle-setup.exe` to its first page
# on the screen, in English and with a translation loaded (`--language de`, and Japanese with its
# system font), against Wine's own notepad to its window, in one warm prefix on Xvfb. The
# release is the one file, alone in its folder. Runs alternate (setup, German, Japanese,
# notepad, setup, ...); prints min, median and max of each, the ratio of the medians to
# notepad's and of each translated start to the English one, and the release's size.
# Usage: scripts/bench-start-wine.sh   (after scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages wine wine64 xvfb xauth xdotool bc python3
export LANG=C.UTF-8 LC_ALL=C.UTF-8
release=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app/release/brixelle-setup.exe
[ -f "$release" ] || { echo "no $release: run scripts/build-windows.sh first" >&2; exit 1; }
runs=${RUNS:-7}

# A fresh prefix on an Xvfb of its own, set up as for the suites.
[ -n "${WINEPREFIX:-}" ] || exec "$root/scripts/under-wine.sh" "$0" "$@"
mkdir -p "$WINEPREFIX/drive_c/bench"
cp "$release" "$WINEPREFIX/drive_c/bench/"

# Seconds from the start of COMMAND until a window named NAME shows; then it is closed.
until_window() {
    local name=$1 start end pid
    shift
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s.%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do sleep 0.05; done
    echo "$end - $start" | bc -l | xargs printf '%.3f'
}
setup() {
    until_window '^brixelle-setup$' env QT_QPA_PLATFORM=windows wine 'C:\bench\brixelle-setup.exe' "$@"
}
notepad() { until_window 'Notepad$' wine notepad; }

# One of each first, not counted: Wine's first start of a program reads it from the disk.
setup >/dev/null
setup --language ja >/dev/null
notepad >/dev/null
ours=() german=() japanese=() theirs=()
for _ in $(seq "$runs"); do
    ours+=("$(setup)")
    german+=("$(setup --language de)")
    japanese+=("$(setup --language ja)")
    theirs+=("$(notepad)")
done
python3 - "$(stat -c %s "$release")" "${ours[*]}" "${german[*]}" "${japanese[*]}" \
    "${theirs[*]}" <<'PY'
import statistics, sys
size = int(sys.argv[1])
ours, german, japanese, theirs = ([float(x) for x in a.split()] for a in sys.argv[2:])
def figures(t):
    return f"{statistics.median(t):.3f} s [{min(t):.3f}..{max(t):.3f}]"
def ratio(a, b):
    return statistics.median(a) / statistics.median(b)
print(f"brixelle-setup.exe: {size:,} bytes")
print(f"Start to first window under Wine: {len(ours)} alternating runs; median [min..max]")
print(f"  brixelle-setup.exe              {figures(ours)}   setup / notepad = "
      f"{ratio(ours, theirs):.2f}x")
print(f"  brixelle-setup.exe --language de {figures(german)}   German / English = "
      f"{ratio(german, ours):.2f}x")
print(f"  brixelle-setup.exe --language ja {figures(japanese)}   Japanese / English = "
      f"{ratio(japanese, ours):.2f}x")
print(f"  notepad                         {figures(theirs)}")
PY

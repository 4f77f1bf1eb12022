# Shared by the benchmark scripts: packages, a release build, and the medians of hyperfine's runs.
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" libarchive-tools curl hyperfine bc
build=${BRIXELLE_BUILD_DIR:-$root/build}/bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIXELLE_TESTS=OFF >/dev/null 2>&1
cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
work=$(mktemp -d /tmp/brixelle-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# medians JSON TITLE OURS PEER...: the median of each command in hyperfine's export, and ours
# over each peer.
medians() {
    python3 - "$@" <<'PY'
import json, statistics, sys
path, title, ours, *peers = sys.argv[1:]
results = {r["command"]: statistics.median(r["times"]) for r in json.load(open(path))["results"]}
line = f"{title:28} ours {results[ours]:.3f} s"
for peer in peers:
    line += f"  {peer} {results[peer]:.3f} s ({results[ours] / results[peer]:.2f}x)"
print(line)
PY
}

# Wall time of one run of a command in seconds, and a ratio, for the scripts that time one run.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l | xargs printf '%.3f'
}
ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }

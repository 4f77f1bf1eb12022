# Shared by the benchmark scripts: packages, a release build, and a timer.
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" libarchive-tools curl
build=${BRIXELLE_BUILD_DIR:-$root/build}/bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIXELLE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
work=$(mktemp -d /tmp/brixelle-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Wall time of a command in seconds.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l | xargs printf '%.3f'
}
ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }

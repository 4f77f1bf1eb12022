#!/usr/bin/env bash
# Shows that Wine never tells a program of a connection reset that arrived while the program had
# the socket's notifications off, as Qt 5 has them off while it handles one. A minimal Winsock
# program (tools/wine/resetprobe.cpp), no Qt and nothing of ours, is built with mingw-w64 and run
# under Wine against a small server on loopback. Prints, for each way a connection ends, how
# many of ROUNDS connections told their end; exits 1 when some did not.
# Usage: scripts/wine-reset-probe.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages wine wine64 xvfb xauth g++-mingw-w64-x86-64-posix python3
export LANG=C.UTF-8 LC_ALL=C.UTF-8
[ -n "${WINEPREFIX:-}" ] || exec "$root/scripts/under-wine.sh" "$0" "$@"

work=$(mktemp -d /tmp/brixelle-reset-probe-XXXXXX)
x86_64-w64-mingw32-g++-posix -O2 -static -o "$work/resetprobe.exe" \
    "$root/tools/wine/resetprobe.cpp" -lws2_32
python3 "$root/tools/wine/resetprobe_server.py" >"$work/port" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/port" ]; do sleep 0.05; done
echo "$(wine --version), $(uname -sr)"
wine "$work/resetprobe.exe" "$(cat "$work/port")" "${1:-50}"

#!/usr/bin/env bash
# Runs a command with Wine set up for the Windows build: a fresh prefix, the Qt and MinGW
# runtime DLLs on WINEPATH, and a display. Wine's desktop belongs to the display it starts on,
# so the prefix is made on the display the command will use (an Xvfb of 1920 by 1080 when the
# caller has none).
# Usage: scripts/under-wine.sh COMMAND [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${BRIXELLE_WINE_DISPLAY:-}" ]; then
    exec env BRIXELLE_WINE_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
source "$root/scripts/windows-toolchain.sh"
WINEPREFIX=$(mktemp -d /tmp/brixelle-wine-XXXXXX)
# No Mono or Gecko installers in the fresh prefix.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
WINEPATH="$(winepath -w "$QT_PREFIX/bin")"
WINEPATH+=";$(winepath -w "$(dirname "$(mingw_runtime_dll libstdc++-6.dll)")")"
WINEPATH+=";$(winepath -w "$(dirname "$(mingw_runtime_dll libwinpthread-1.dll)")")"
export WINEPATH QT_PLUGIN_PATH=$QT_PREFIX/plugins
"$@"

#!/usr/bin/env bash
# Runs a command with Wine set up for the Windows build: a fresh prefix, a display and a UTF-8
# locale. Qt and the MinGW runtime are linked into every executable, so nothing else needs to
# be found. Wine's desktop belongs to the display it starts on, so the prefix is made on the
# display the command will use (an Xvfb of 1920 by 1080 when the caller has none). Wine maps
# Unix file names through the locale's character set: without UTF-8 a non-ASCII name is lost.
# Usage: scripts/under-wine.sh COMMAND [ARGUMENTS...]
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
if [ -z "${BRIXELLE_WINE_DISPLAY:-}" ]; then
    # A display number of the caller's choice, where several start at once.
    display=(-a)
    [ -n "${BRIXELLE_XVFB_NUMBER:-}" ] && display=(-n "$BRIXELLE_XVFB_NUMBER")
    exec env BRIXELLE_WINE_DISPLAY=1 xvfb-run "${display[@]}" -s "-screen 0 1920x1080x24" "$0" "$@"
fi
WINEPREFIX=$(mktemp -d /tmp/brixelle-wine-XXXXXX)
# No Mono or Gecko installers in the fresh prefix.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
source "$(dirname "$0")/wine-machine.sh"
boot_wine_prefix
"$@"

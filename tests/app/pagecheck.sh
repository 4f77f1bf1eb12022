#!/usr/bin/env bash
# Every page on screens of common sizes at 100 to 200 per cent, with 2, 4 and 10 versions of
# 3ds Max: the Linux build on an X server of each size and resolution, the Windows build in
# Wine's virtual desktop of each size at each of Wine's resolutions (Wine takes the scale from
# its registry, not from the X server; the caller gives it a display).
# Usage: pagecheck.sh PAGE_CHECK [EMULATOR]   (EMULATOR: wine, for the Windows build)
set -uo pipefail
check=$1
emulator=${2:-}
failed=0

# Prints the check's standard error, then "status N".
run_check() {
    local size=$1 dpi=$2 versions=$3
    if [ -n "$emulator" ]; then
        "$emulator" "$check" "$versions" 2>&1 >/dev/null | grep -v '^\(wine\|fixme\|err:\)'
        echo "status ${PIPESTATUS[0]}"
    else
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24 -dpi $dpi" \
            "$check" "$versions" 2>&1 >/dev/null
        echo "status $?"
    fi
}

for dpi in 96 120 144 192; do
    for size in 800x600 1280x720 1366x768 1920x1080; do
        if [ -n "$emulator" ]; then
            "$emulator" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
                /d "$dpi" /f >/dev/null 2>&1
            "$emulator" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f \
                >/dev/null 2>&1
            "$emulator" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f \
                >/dev/null 2>&1
            wineserver -k
            wineserver -w
        fi
        for versions in 2 4 10; do
            for _attempt in 1 2 3; do
                out=$(run_check "$size" "$dpi" "$versions")
                # An X server that did not start leaves nothing: try again.
                grep -q '^status [01]$' <<<"$out" && break
            done
            status=${out##*status }
            printf '%-9s %3s dpi %2s versions  %s\n' "$size" "$dpi" "$versions" \
                "$([ "$status" = 0 ] && echo ok || echo FAULTS)"
            [ "$status" = 0 ] || { sed '$d' <<<"$out" | sed 's/^/    /'; failed=1; }
        done
    done
done
if [ -n "$emulator" ]; then
    # Later programs in the same prefix see the whole display again.
    "$emulator" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
    "$emulator" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
        >/dev/null 2>&1
    wineserver -k
fi
exit $failed

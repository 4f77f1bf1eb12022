#!/usr/bin/env bash
# Every page on screens of common sizes at 100 to 200 per cent, each on an X server of its own,
# with 2, 4 and 10 versions of 3ds Max. Usage: pagecheck.sh PAGE_CHECK
set -uo pipefail
check=$1
failed=0
for size in 800x600 1280x720 1366x768 1920x1080; do
    for dpi in 96 120 144 192; do
        for versions in 2 4 10; do
            for _attempt in 1 2 3; do
                out=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24 -dpi $dpi" \
                    "$check" "$versions" 2>&1 >/dev/null; echo "status $?")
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
exit $failed

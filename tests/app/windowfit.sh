#!/usr/bin/env bash
# The window on screens of common sizes at 100 to 200 per cent, each on an X server of its own.
set -uo pipefail
check=$1
failed=0
for size in 1366x768 1920x1080 2560x1440 3840x2160; do
    for dpi in 96 120 144 168 192; do
        for _attempt in 1 2 3; do
            line=$(QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24 -dpi $dpi" "$check" 2>/dev/null)
            status=$?
            # An X server that did not start leaves no line: try again.
            [ -n "$line" ] && break
        done
        printf '%-9s %3s dpi  %s  %s\n' "$size" "$dpi" "$([ $status -eq 0 ] && echo ok || echo OUTSIDE)" "$line"
        [ $status -eq 0 ] || failed=1
    done
done
exit $failed

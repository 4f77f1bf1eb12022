#!/usr/bin/env bash
# Runs the archive fuzzer for a while from the crafted and real seed archives, and from the
# units of earlier failures kept beside this script.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
corpus=$(mktemp -d /tmp/brixelle-corpus-XXXXXX)
log=$(mktemp /tmp/brixelle-fuzz-log-XXXXXX)
# Crashes and slow units are kept apart from the target's scratch, which it checks for escapes.
artefacts=${BRIXELLE_FUZZ_ARTEFACTS:-$(mktemp -d /tmp/brixelle-artefacts-XXXXXX)}
trap 'rm -rf "$corpus" "$log" "$artefacts"/slow-unit-*; rmdir "$artefacts" 2>/dev/null || echo "artefacts kept in $artefacts"' EXIT
cp "$seeds"/*.zip "$here"/regressions/*.zip "$corpus"/
# A real archive from Info-ZIP as well, with directories, an empty file and timestamps.
work=$(mktemp -d /tmp/brixelle-seed-XXXXXX)
mkdir -p "$work/lib/icons" && echo brick >"$work/lib/base_a.db" && : >"$work/lib/icons/e.bmp"
(cd "$work/lib" && zip -q -r "$corpus/real.zip" .)
rm -rf "$work"
# Healthy entries of every size that matters, stored and deflated, with and without zip64
# records, so that mutations reach the checks of whole entries (a wrong CRC of a stored entry
# among them) and not only the headers.
python3 - "$corpus" <<'PYTHON'
import random, sys, zipfile
random.seed(7)
for size in (200, 70 * 1024):
    text = bytes(random.choice(b"brick ") for _ in range(size))
    for method, name in ((zipfile.ZIP_STORED, "stored"), (zipfile.ZIP_DEFLATED, "deflated")):
        for zip64 in (False, True):
            path = f"{sys.argv[1]}/healthy-{name}-{size}{'-zip64' if zip64 else ''}.zip"
            with zipfile.ZipFile(path, "w") as archive:
                info = zipfile.ZipInfo("lib/base_a.db")
                info.compress_type = method
                with archive.open(info, "w", force_zip64=zip64) as entry:
                    entry.write(text)
                archive.writestr(zipfile.ZipInfo("lib/small.txt"), b"brick", compress_type=method)
PYTHON
status=0
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$artefacts/" "$@" "$corpus" 2>&1 | tee "$log" || status=$?
if [ "$status" -ne 0 ]; then
    # A long log is cut in the middle where it is shown: its reason and unit go last.
    echo "--- the fuzzer stopped (exit $status):"
    grep -E '^(entry [0-9]+:|created |==[0-9]+== ?ERROR|SUMMARY)' "$log" || true
    for unit in "$artefacts"/crash-* "$artefacts"/oom-* "$artefacts"/timeout-*; do
        [ -f "$unit" ] || continue
        size=$(stat -c %s "$unit")
        echo "unit $(basename "$unit"), $size bytes, as base64:"
        if [ "$size" -le 4096 ]; then base64 -w0 "$unit"; echo; else echo "(too long to show)"; fi
    done
fi
exit "$status"

#!/usr/bin/env bash
# Extraction of a library-like archive (2,000 files, 200 MB, one in five stored) by the archive
# layer, by unzip and by bsdtar, into an empty directory and over an earlier extraction; reading
# and inflating alone (no file writes) is the floor. Runs alternate; min, median and max of each,
# and the ratios of the medians.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-extract-bench
zip=$work/library.zip
python3 "$root/tools/bench/make_library.py" "$zip" "${FILES:-2000}" "${MEGABYTES:-200}"
bench=$build/tools/bench/brixelle-extract-bench
printf 'archive: %s (%s), %s runs each, on %s cores, load %s\n' "$zip" "$(du -h "$zip" | cut -f1)" \
    "$runs" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"

out=$work/out
# Runs alternate (ours, unzip, bsdtar, floor, ours, ...) after one round to warm up.
commands=("ours=$bench extract $zip $out" "unzip=unzip -o -q $zip -d $out"
    "bsdtar=bsdtar -xf $zip -C $out" "floor=$bench inflate $zip")
alternate=$root/tools/bench/alternate.py
python3 "$alternate" --runs "$runs" --json "$work/empty.json" \
    --prepare "rm -rf $out && mkdir $out" "${commands[@]}"
# Over the tree the run before left, with what it wrote on the disk first.
python3 "$alternate" --runs "$runs" --json "$work/over.json" --prepare sync "${commands[@]}"
summary "$work/empty.json" "into an empty directory" ours bsdtar unzip floor
summary "$work/over.json" "over an earlier extraction" ours bsdtar unzip floor

#!/usr/bin/env bash
# Extraction of a library-like archive (2,000 files, 200 MB, one in five stored) by the archive
# layer, by unzip and by bsdtar, into an empty directory and over an earlier extraction; reading
# and inflating alone (no file writes) is the floor. Min, median and max of each by hyperfine,
# and the ratios of the medians.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-extract-bench
zip=$work/library.zip
python3 "$root/tools/bench/make_library.py" "$zip" "${FILES:-2000}" "${MEGABYTES:-200}"
bench=$build/tools/bench/brixelle-extract-bench
printf 'archive: %s (%s), %s runs each, on %s cores, load %s\n' "$zip" "$(du -h "$zip" | cut -f1)" \
    "$runs" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"

out=$work/out
commands=(-n ours "$bench extract $zip $out" -n unzip "unzip -o -q $zip -d $out"
    -n bsdtar "bsdtar -xf $zip -C $out" -n floor "$bench inflate $zip")
hyperfine -N -r "$runs" --style none --export-json "$work/empty.json" \
    --prepare "bash -c 'rm -rf $out && mkdir $out'" "${commands[@]}" >/dev/null
hyperfine -N -r "$runs" -w 1 --style none --export-json "$work/over.json" \
    --prepare "sync" "${commands[@]}" >/dev/null
summary "$work/empty.json" "into an empty directory" ours bsdtar unzip floor
summary "$work/over.json" "over an earlier extraction" ours bsdtar unzip floor

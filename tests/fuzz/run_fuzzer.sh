#!/usr/bin/env bash
# Runs the archive fuzzer for a while from the crafted and real seed archives.
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3
shift 3
corpus=$(mktemp -d /tmp/brixelle-corpus-XXXXXX)
# Crashes and slow units are kept apart from the target's scratch, which it checks for escapes.
artefacts=${BRIXELLE_FUZZ_ARTEFACTS:-$(mktemp -d /tmp/brixelle-artefacts-XXXXXX)}
trap 'rm -rf "$corpus" "$artefacts"/slow-unit-*; rmdir "$artefacts" 2>/dev/null || echo "artefacts kept in $artefacts"' EXIT
cp "$seeds"/*.zip "$corpus"/
# A real archive from Info-ZIP as well, with directories, an empty file and timestamps.
work=$(mktemp -d /tmp/brixelle-seed-XXXXXX)
mkdir -p "$work/lib/icons" && echo brick >"$work/lib/base_a.db" && : >"$work/lib/icons/e.bmp"
(cd "$work/lib" && zip -q -r "$corpus/real.zip" .)
rm -rf "$work"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artefacts/" "$@" "$corpus"

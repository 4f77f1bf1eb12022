#!/usr/bin/env bash
# Runs the deflate fuzzer for a while from streams of every block type zlib writes, and from
# streams that Debian's libdeflate decodes and zlib refuses.
set -euo pipefail
fuzzer=$1 seconds=$2
shift 2
corpus=$(mktemp -d /tmp/brixelle-deflate-corpus-XXXXXX)
artefacts=${BRIXELLE_FUZZ_ARTEFACTS:-$(mktemp -d /tmp/brixelle-deflate-artefacts-XXXXXX)}
trap 'rm -rf "$corpus" "$artefacts"/slow-unit-*; rmdir "$artefacts" 2>/dev/null || echo "artefacts kept in $artefacts"' EXIT
python3 "$(dirname "$0")/../archive/make_fixtures.py" --streams "$corpus"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artefacts/" "$@" "$corpus"

#!/usr/bin/env bash
# Walking a damaged central directory costs in proportion to its size: extracting every index of
# an archive whose end record promises 60,000 entries over a directory of three takes a handful
# of system reads, not one per header field per index.
set -euo pipefail
extract=$1 archive=$2 limit=$3
out=$(mktemp -d /tmp/brixelle-readcount-XXXXXX)
trap 'rm -rf "$out"' EXIT
strace -f -c -e trace=read -o "$out/counts" "$extract" "$archive" "$out/files" >/dev/null
reads=$(awk '$NF == "read" { print $4 }' "$out/counts")
echo "reads: $reads (at most $limit)"
[ "${reads:-0}" -le "$limit" ]

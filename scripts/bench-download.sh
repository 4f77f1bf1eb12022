#!/usr/bin/env bash
# The same files (four of 50 MB, with their signatures) from one loopback server, fetched by the
# setup's download dialog and by curl --parallel; prints the medians of alternating runs, their
# ratio, and the dialog's peak memory and largest event-loop gap.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-download-bench
mkdir -p "$work/server/files" "$work/curl"
urls=()
for i in 1 2 3 4; do
    head -c $((${MEGABYTES:-50} * 1024 * 1024)) /dev/urandom >"$work/server/files/file$i.bin"
    minisign -S -s "$root/tests/fixtures/dev.key" -m "$work/server/files/file$i.bin" >/dev/null
done
python3 "$root/tools/demo/serve.py" "$work/server" "$work/port" 2>/dev/null &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$work/port")/files"
for i in 1 2 3 4; do urls+=("$base/file$i.bin"); done
curl_args=()
for url in "${urls[@]}"; do
    curl_args+=(-o "$work/curl/$(basename "$url")" "$url")
    curl_args+=(-o "$work/curl/$(basename "$url").minisig" "$url.minisig")
done

export TMPDIR=$work QT_QPA_PLATFORM=offscreen
dialog=$build/tools/bench/brixelle-download-bench
hyperfine -N -r "${RUNS:-7}" -w 1 --style none --export-json "$work/download.json" \
    -n dialog "$dialog ${urls[*]}" -n curl "curl --parallel --parallel-max 10 -s ${curl_args[*]}" \
    >/dev/null
medians "$work/download.json" "four 50 MB files" dialog curl
read -r _ peak gap < <("$dialog" "${urls[@]}")
printf 'dialog peak memory %s MB, largest event-loop gap %s ms\n' "$peak" "$gap"

#!/usr/bin/env bash
# The same files (four of 50 MB, with their signatures) from one loopback server, fetched by the
# setup's download dialog and by curl --parallel; prints the wall-time ratio and the dialog's
# peak memory.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-download-bench
install_packages bc
mkdir -p "$work/server/files" "$work/curl"
urls=()
for i in 1 2 3 4; do
    head -c $((${MEGABYTES:-50} * 1024 * 1024)) /dev/urandom >"$work/server/files/file$i.bin"
    echo "signature $i" >"$work/server/files/file$i.bin.minisig"
done
python3 "$root/tools/demo/serve.py" "$work/server" "$work/port" &
server=$!
trap 'kill $server; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(cat "$work/port")/files"
for i in 1 2 3 4; do urls+=("$base/file$i.bin"); done

read -r ours peak < <(TMPDIR=$work QT_QPA_PLATFORM=offscreen "$build/tools/bench/brixelle-download-bench" "${urls[@]}")
curl_args=()
for url in "${urls[@]}"; do curl_args+=(-o "$work/curl/$(basename "$url")" "$url" -o "$work/curl/$(basename "$url").minisig" "$url.minisig"); done
theirs=$(seconds curl --parallel --parallel-max 10 -s "${curl_args[@]}")
printf 'download dialog %ss, curl --parallel %ss, ratio %s, dialog peak memory %s MB\n' \
    "$ours" "$theirs" "$(ratio "$ours" "$theirs")" "$((peak / 1024))"

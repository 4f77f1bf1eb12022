#!/usr/bin/env bash
# The same files (four of 50 MB, with their signatures) from a loopback server, fetched by the
# setup's download dialog (which verifies each as it arrives), by curl --parallel, and by curl
# followed by minisign -V of each file: "download and verify" without the setup. Served by
# python's http.server, by nginx, and by nginx over TLS (SERVERS="nginx-tls" for that one alone),
# so that the server never limits either side. Runs alternate. Prints
# min, median and max of each, the ratios of the medians, and the dialog's own figures: its peak
# memory, largest event-loop gap, and the time from its first request to its last verdict (the
# rest of its time is starting the program and removing the downloads when it ends).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-download-bench
mkdir -p "$work/server/files" "$work/curl"
for i in 1 2 3 4; do
    head -c $((${MEGABYTES:-50} * 1024 * 1024)) /dev/urandom >"$work/server/files/file$i.bin"
    minisign -S -s "$root/tests/fixtures/dev.key" -m "$work/server/files/file$i.bin" >/dev/null
done
chmod -R a+rX "$work/server"
export TMPDIR=$work QT_QPA_PLATFORM=offscreen
dialog=$build/tools/bench/brixelle-download-bench
printf '%s runs each on %s cores, load %s\n' "$runs" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"

for server in ${SERVERS:-python nginx nginx-tls}; do
    "serve_with_${server//-/_}" "$work/server"
    urls=() curl_args=()
    for i in 1 2 3 4; do
        urls+=("${served}files/file$i.bin")
        curl_args+=(-o "$work/curl/file$i.bin" "${served}files/file$i.bin")
        curl_args+=(-o "$work/curl/file$i.bin.minisig" "${served}files/file$i.bin.minisig")
    done
    {
        echo "curl --parallel --parallel-max 10 -s ${curl_args[*]}"
        for i in 1 2 3 4; do
            echo "minisign -V -q -p '$root/tests/fixtures/dev.pub' -m '$work/curl/file$i.bin'"
        done
    } >"$work/curl-and-verify.sh"
    # Runs alternate (setup, curl, curl+minisign, setup, ...) after one of each to warm up, and
    # every run starts with nothing left to write back from the one before.
    setup_times=() curl_times=() both_times=()
    for round in $(seq 0 "$runs"); do
        sync
        took=$(seconds "$dialog" "${urls[@]}")
        [ "$round" -gt 0 ] && setup_times+=("$took")
        sync
        took=$(seconds curl --parallel --parallel-max 10 -s "${curl_args[@]}")
        [ "$round" -gt 0 ] && curl_times+=("$took")
        sync
        took=$(seconds bash -e "$work/curl-and-verify.sh")
        [ "$round" -gt 0 ] && both_times+=("$took")
    done
    python3 - "$work/$server.json" "${setup_times[*]}" "${curl_times[*]}" "${both_times[*]}" <<'PY'
import json, sys
names = ["setup", "curl", "curl+minisign"]
results = [{"command": n, "times": [float(t) for t in a.split()]} for n, a in zip(names, sys.argv[2:])]
json.dump({"results": results}, open(sys.argv[1], "w"))
PY
    summary "$work/$server.json" "four ${MEGABYTES:-50} MB files from $server" setup curl \
        curl+minisign
    # The dialog's own figures, of as many runs: time from its first request to its last
    # verdict (median), peak memory and largest event-loop gap (the largest of any run).
    inside=() peak=0 gap=0
    for _ in $(seq "$runs"); do
        sync
        read -r seconds megabytes milliseconds < <("$dialog" "${urls[@]}")
        inside+=("$seconds")
        [ "$megabytes" -gt "$peak" ] && peak=$megabytes
        [ "$milliseconds" -gt "$gap" ] && gap=$milliseconds
    done
    printf '  setup: %s s from its first request to its last verdict (median), peak memory %s MB, largest event-loop gap %s ms\n' \
        "$(printf '%s\n' "${inside[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "$peak" "$gap"
    stop_servers
    servers=()
done

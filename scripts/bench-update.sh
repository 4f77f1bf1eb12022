#!/usr/bin/env bash
# Updates against a full installation of the same release, three modules and the library (FILES
# and MEGABYTES size it; 2,000 files, 200 MB), published by brixelle-publish and served by nginx:
#   nothing changed: the release installed again over itself;
#   update: CHANGED_PERCENT (5) of the library's entries changed, and one module.
# Each on loopback, then through an emulated link of 100 Mbit/s with a 40 ms round trip, a veth
# pair into a network namespace of the script's own with nginx inside and the setup outside.
# RUNS (7) rounds, each running the three in turn; prints min, median and max of each, the ratio
# to the full installation of the same rounds, and the bytes nginx sent. Needs root (the
# namespace); not a test.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/bench-common.sh" brixelle-setup brixelle-publish
install_packages iproute2
source "$root/scripts/sandbox.sh"
versions=(2019 2020 2021)
changed_module=Brixelle_2021x64.dlt

namespace=brixelle-bench-$$
outside=bxo$$
inside=bxi$$
subnet=10.213.$(($$ % 250))
remove_link() {
    ip link del "$outside" 2>/dev/null || true
    ip netns del "$namespace" 2>/dev/null || true
}
# The servers first: nginx and the relay run inside the namespace.
trap 'stop_servers; remove_link; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

# The two releases. The second changes every nth entry's bytes (times kept) and one module.
python3 "$root/tools/demo/make_sample.py" "$work/release-1" "${versions[@]}"
python3 "$root/tools/bench/make_library.py" "$work/bulk.zip" "${FILES:-2000}" "${MEGABYTES:-200}"
python3 - "$work/release-1/homedir/home.zip" "$work/bulk.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "a") as out, zipfile.ZipFile(sys.argv[2]) as bulk:
    for info in bulk.infolist():
        out.writestr(info, bulk.read(info))
PY
cp -a "$work/release-1" "$work/release-2"
python3 - "$work/release-1/homedir/home.zip" "$work/release-2/homedir/home.zip" \
    "${CHANGED_PERCENT:-5}" <<'PY'
import sys, zipfile
first, second, percent = sys.argv[1], sys.argv[2], float(sys.argv[3])
step = max(1, round(100 / percent))
with zipfile.ZipFile(first) as old, zipfile.ZipFile(second, "w") as new:
    for i, info in enumerate(old.infolist()):
        data = old.read(info)
        if i % step == step // 2:
            data = b"changed in the next release " + data[::-1]
        new.writestr(info, data, compress_type=info.compress_type)
PY
printf 'changed in the next release\n' >>"$work/release-2/homedir/plugins/$changed_module"
publish() {
    "$build/bin/brixelle-publish" --release "$work/release-$1/homedir" \
        --key "$root/tests/fixtures/dev.key" --version "$2" --last-version "$3" \
        --out "$work/server/r$1" >/dev/null
}
publish 1 1.0 none
publish 2 1.1 1.0
chmod -R a+rX "$work/server"

# start_nginx ADDRESS:PORT [COMMAND PREFIX...] : nginx over $work/server, logging what each
# request sent to $work/access.log.
start_nginx() {
    local listen=$1 conf=$work/nginx
    shift
    rm -rf "$conf" && mkdir -p "$conf/temp"
    cat >"$conf/nginx.conf" <<CONF
user root;
worker_processes 2;
daemon off;
pid $conf/nginx.pid;
error_log $conf/error.log;
events { worker_connections 256; }
http {
    log_format sent '\$request \$status \$bytes_sent';
    access_log $work/access.log sent;
    sendfile on;
    default_type application/octet-stream;
    client_body_temp_path $conf/temp/body;
    fastcgi_temp_path $conf/temp/fastcgi;
    proxy_temp_path $conf/temp/proxy;
    scgi_temp_path $conf/temp/scgi;
    uwsgi_temp_path $conf/temp/uwsgi;
    server { listen $listen; root $work/server; }
}
CONF
    "$@" nginx -e "$conf/error.log" -c "$conf/nginx.conf" &
    servers+=($!)
}

# The link: netem's delay and rate on both ends (20 ms each way); a kernel without netem limits
# the rate with tbf and a relay in the namespace adds the delay.
link_up() {
    ip netns add "$namespace"
    ip link add "$outside" type veth peer name "$inside"
    ip link set "$inside" netns "$namespace"
    ip addr add "$subnet.1/30" dev "$outside"
    ip link set "$outside" up
    ip netns exec "$namespace" ip addr add "$subnet.2/30" dev "$inside"
    ip netns exec "$namespace" ip link set "$inside" up
    ip netns exec "$namespace" ip link set lo up
    if tc qdisc add dev "$outside" root netem delay 20ms rate 100mbit limit 100000 2>/dev/null; then
        ip netns exec "$namespace" tc qdisc add dev "$inside" root netem delay 20ms rate 100mbit \
            limit 100000
        link="netem: 100 Mbit/s, 20 ms each way"
        start_nginx "$subnet.2:8080" ip netns exec "$namespace"
        served="http://$subnet.2:8080/"
    else
        tc qdisc add dev "$outside" root tbf rate 100mbit burst 128kb latency 100ms
        ip netns exec "$namespace" tc qdisc add dev "$inside" root tbf rate 100mbit burst 128kb \
            latency 100ms
        link="tbf: 100 Mbit/s; no netem in this kernel, 20 ms each way added by a relay"
        start_nginx "127.0.0.1:8080" ip netns exec "$namespace"
        ip netns exec "$namespace" python3 "$root/tools/bench/delay_relay.py" "$subnet.2" \
            127.0.0.1 8080 20 "$work/relay-port" &
        servers+=($!)
        for _ in $(seq 100); do [ -s "$work/relay-port" ] && break; sleep 0.1; done
        served="http://$subnet.2:$(cat "$work/relay-port")/"
    fi
}

export QT_QPA_PLATFORM=offscreen
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
# install SANDBOX RELEASE : the release into the sandbox's 3ds Max versions and library; prints
# the seconds it took, the files it wrote, the bytes nginx sent, those of the library's files, the
# requests, and the bodies fetched (every file but the signatures and the index) with the requests
# for each.
install() {
    local sandbox=$1 release=$2 from took
    from=$(wc -l <"$work/access.log")
    touch "$work/stamp"
    sync
    took=$(seconds env BRIXELLE_REGISTRY_DIR="$sandbox/registry" HOME="$sandbox/home" \
        TMPDIR="$sandbox/tmp" "$build/brixelle-setup" --install --accept-licence --all-versions \
        --quiet --source "${served}r$release/homedir/" --library "$sandbox/library")
    # Files created, written or renamed: their change time moves, whatever times they were given.
    printf '%s %s ' "$took" "$(find "$sandbox/library" "$sandbox/Autodesk" -type f -cnewer \
        "$work/stamp" | wc -l)"
    tail -n +"$((from + 1))" "$work/access.log" | awk '
        { total += $NF; requests++; if ($2 ~ /\/home\.zip/) library += $NF
          if ($2 !~ /\.minisig$/ && $2 !~ /\.index$/) { sub(".*/", "", $2); body[$2]++ } }
        END { for (name in body) bodies = bodies "," name "x" body[name]
              if (bodies == "") bodies = ",-"
              printf "%d %d %d %s\n", total, library, requests, substr(bodies, 2) }'
}
fresh_sandbox() {
    rm -rf "$1"
    (make_sandbox "$1" "${versions[@]}")
}

printf 'modules %s, library %s; %s rounds on %s cores, load %s, %s\n' "${versions[*]}" \
    "$(du -h "$work/server/r2/homedir/home.zip" | cut -f1)" "$runs" "$(nproc)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$(date -u '+%Y-%m-%d %H:%M UTC')"
for path in loopback link; do
    : >"$work/access.log"
    if [ "$path" = loopback ]; then
        port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
        start_nginx "127.0.0.1:$port"
        served="http://127.0.0.1:$port/"
        link="loopback"
    else
        link_up
    fi
    wait_for_server "${served}r2/homedir/home.zip.minisig"
    # What the link gives, as curl sees it: a request's wait for its first byte, and the rate.
    curl -s -o /dev/null -w '%{time_pretransfer} %{time_starttransfer} %{speed_download}\n' \
        "${served}r2/homedir/home.zip" | awk -v link="$link" \
        '{ printf "%s: first byte %.1f ms after the request, %.0f Mbit/s\n", link,
           ($2 - $1) * 1000, $3 * 8 / 1e6 }'
    # "same" holds the second release already; "update" goes back to the first before each run.
    fresh_sandbox "$work/same"
    install "$work/same" 2 >/dev/null
    fresh_sandbox "$work/update"
    install "$work/update" 1 >/dev/null
    rm -rf "$work/update-first" && cp -a "$work/update" "$work/update-first"
    results=$work/results-$path
    : >"$results"
    for round in $(seq 0 "$runs"); do
        fresh_sandbox "$work/full"
        line=$(install "$work/full" 2)
        [ "$round" = 0 ] || echo "full $line" >>"$results"
        line=$(install "$work/same" 2)
        [ "$round" = 0 ] || echo "same $line" >>"$results"
        rm -rf "$work/update" && cp -a "$work/update-first" "$work/update"
        line=$(install "$work/update" 2)
        [ "$round" = 0 ] || echo "update $line" >>"$results"
    done
    for tree in library Autodesk; do
        diff -r "$work/update/$tree" "$work/full/$tree" >/dev/null \
            || { echo "the update's $tree differs from a full installation's" >&2; exit 1; }
        diff -r "$work/same/$tree" "$work/full/$tree" >/dev/null \
            || { echo "the installation run again left a $tree other than a full one" >&2; exit 1; }
    done
    python3 - "$results" "$link" "$work/release-1/homedir" "$work/release-2/homedir" \
        "$work/server/r2/homedir/home.zip.index" <<'PY'
import os, statistics, sys, zipfile
results, link, first, second, index = sys.argv[1:6]
runs = {}
for line in open(results):
    name, seconds, written, total, library, requests, bodies = line.split()
    runs.setdefault(name, []).append((float(seconds), int(total), int(library), bodies,
                                      int(requests), int(written)))
old = {i.filename: (i.CRC, i.file_size) for i in zipfile.ZipFile(f"{first}/home.zip").infolist()}
entries = zipfile.ZipFile(f"{second}/home.zip").infolist()
changed = [i for i in entries if old.get(i.filename) != (i.CRC, i.file_size)]
needed = sum(i.compress_size for i in changed) + os.path.getsize(index)
def spread(values, unit=" s", form="{:.3f}"):
    return (form.format(statistics.median(values)) + unit + " [" + form.format(min(values)) + ".."
            + form.format(max(values)) + "]")
full = runs["full"]
print(f"{link}: {len(full)} rounds; median [min..max]")
print(f"  full installation  {spread([r[0] for r in full])}, "
      f"{statistics.median(r[1] for r in full):,.0f} bytes, "
      f"{max(r[5] for r in full)} files written")
for name, title in (("same", "nothing changed"), ("update", "update")):
    mine = runs[name]
    ratios = [m[0] / f[0] for m, f in zip(mine, full)]
    print(f"  {title:18} {spread([r[0] for r in mine])}, "
          f"{statistics.median(r[1] for r in mine):,.0f} bytes "
          f"[{min(r[1] for r in mine):,}..{max(r[1] for r in mine):,}]; "
          f"{name} / full: {spread(ratios, 'x', '{:.3f}')} of the time, "
          f"{statistics.median(r[1] for r in mine) / statistics.median(r[1] for r in full):.4f}x "
          f"the bytes")
    bodies = sorted({r[3] for r in mine})
    print(f"    {statistics.median(r[4] for r in mine):.0f} requests, "
          f"{max(r[5] for r in mine)} files written; bodies fetched (file x requests,"
          f" - for none): {' | '.join(bodies)}")
library = [r[2] for r in runs["update"]]
print(f"  update: {len(changed)} of {len(entries)} entries changed, {needed:,} bytes of theirs "
      f"and the index's; the library's files sent {statistics.median(library):,.0f} bytes, "
      f"{statistics.median(library) / needed:.3f}x those (target 1.1x)")
if link == "loopback":
    same = statistics.median(r[0] for r in runs["same"])
    print(f"  nothing changed: {same:.3f} s, target under 1 s: {'met' if same < 1 else 'missed'}")
PY
    stop_servers
    servers=()
    [ "$path" = loopback ] || remove_link
done

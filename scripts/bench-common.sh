# Shared by the benchmark scripts: packages, a release build, loopback servers, and the summary
# of hyperfine's runs. Sourced with the targets to build; needs nothing else.
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${BUILD_PACKAGES[@]}" libarchive-tools curl hyperfine bc nginx-light tinyproxy \
    openssl
build=${BRIXELLE_BUILD_DIR:-$root/build}/bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRIXELLE_TESTS=OFF >/dev/null 2>&1
cmake --build "$build" -j"$(nproc)" --target "$@" >/dev/null
work=$(mktemp -d /tmp/brixelle-bench-XXXXXX)
chmod 755 "$work"
runs=${RUNS:-7}
servers=()
stop_servers() {
    [ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    "$root/tests/servers/servers.sh" stop "$work/tls" 2>/dev/null || true
}
trap 'stop_servers; rm -rf "$work"' EXIT

# wait_for_server URL : until it answers, for at most ten seconds.
wait_for_server() {
    for _ in $(seq 100); do
        curl -s -o /dev/null "$1" && return 0
        sleep 0.1
    done
    echo "no server at $1" >&2
    return 1
}

# serve_with_python DIR : python's http.server over DIR on a free loopback port; sets $served.
serve_with_python() {
    rm -f "$work/python-port"
    python3 "$root/tools/demo/serve.py" "$1" "$work/python-port" 2>/dev/null &
    servers+=($!)
    for _ in $(seq 100); do [ -s "$work/python-port" ] && break; sleep 0.1; done
    served="http://127.0.0.1:$(cat "$work/python-port")/"
    wait_for_server "$served"
}

# serve_with_nginx DIR : nginx over DIR on a free loopback port, in the foreground of its own
# process, with its files under $work; sets $served.
serve_with_nginx() {
    local conf=$work/nginx port
    mkdir -p "$conf/temp"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    {
        [ "$(id -u)" = 0 ] && echo "user root;"
        cat <<CONF
worker_processes 2;
daemon off;
pid $conf/nginx.pid;
error_log $conf/error.log;
events { worker_connections 256; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    default_type application/octet-stream;
    client_body_temp_path $conf/temp/body;
    fastcgi_temp_path $conf/temp/fastcgi;
    proxy_temp_path $conf/temp/proxy;
    scgi_temp_path $conf/temp/scgi;
    uwsgi_temp_path $conf/temp/uwsgi;
    server { listen 127.0.0.1:$port; root $1; }
}
CONF
    } >"$conf/nginx.conf"
    nginx -e "$conf/error.log" -c "$conf/nginx.conf" &
    servers+=($!)
    served="http://127.0.0.1:$port/"
    wait_for_server "$served"
}

# serve_with_nginx_tls DIR : the tests' nginx over DIR with TLS, its throwaway authority among
# the system's roots until the servers stop (run as root); sets $served.
serve_with_nginx_tls() {
    "$root/tests/servers/servers.sh" start "$work/tls" --trust-system >/dev/null
    rmdir "$work/tls/www"
    ln -s "$1" "$work/tls/www"
    served="https://127.0.0.1:$(sed -n 's/^https=//p' "$work/tls/ports")/"
    wait_for_server "$served"
}

# summary JSON TITLE OURS PEER... : min, median and max of each command in hyperfine's export
# (or one of the same form), and the ratio of our median to each peer's.
summary() {
    python3 - "$@" <<'PY'
import json, statistics, sys
path, title, ours, *peers = sys.argv[1:]
times = {r["command"]: r["times"] for r in json.load(open(path))["results"]}
def figures(name):
    t = times[name]
    return f"{statistics.median(t):.3f} s [{min(t):.3f}..{max(t):.3f}]"
ours_median = statistics.median(times[ours])
print(f"{title}: {len(times[ours])} runs each; median [min..max]")
print(f"  {ours:16} {figures(ours)}")
for peer in peers:
    ratio = ours_median / statistics.median(times[peer])
    print(f"  {peer:16} {figures(peer)}   {ours} / {peer} = {ratio:.2f}x")
PY
}

# Wall time of one run of a command in seconds, for the scripts that time runs themselves.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l | xargs printf '%.3f'
}

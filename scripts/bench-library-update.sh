#!/usr/bin/env bash
# An update of the library in which a share of its entries changed (5 % unless CHANGED_PERCENT
# says otherwise), against a full installation of the same release, from nginx on loopback. Prints
# the bytes fetched (nginx's own count) against the changed entries' compressed size plus the
# index, and the wall time of each; ratios, not a timed test. FILES and MEGABYTES size the library.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-setup brixelle-library-index
source "$root/scripts/sandbox.sh"
sandbox=$work/sandbox
make_sandbox "$sandbox" 2021
homedir=$sandbox/server/homedir
mkdir -p "$homedir"
chmod -R a+rX "$sandbox/server"

python3 "$root/tools/bench/make_library.py" "$work/first.zip" "${FILES:-2000}" "${MEGABYTES:-200}"
# The next release: every nth entry's bytes changed, every other entry as it was, times included.
python3 - "$work/first.zip" "$work/second.zip" "${CHANGED_PERCENT:-5}" <<'PY'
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

publish() {
    cp "$1" "$homedir/home.zip"
    "$build/tools/bench/brixelle-library-index" "$homedir/home.zip" >"$homedir/home.zip.index"
    for file in "$homedir/home.zip" "$homedir/home.zip.index"; do
        minisign -S -s "$root/tests/fixtures/dev.key" -m "$file" >/dev/null
    done
}

# nginx with a log of what each request sent.
conf=$work/nginx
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
    log_format sent '\$request \$status \$bytes_sent';
    access_log $conf/access.log sent;
    sendfile on;
    default_type application/octet-stream;
    client_body_temp_path $conf/temp/body;
    fastcgi_temp_path $conf/temp/fastcgi;
    proxy_temp_path $conf/temp/proxy;
    scgi_temp_path $conf/temp/scgi;
    uwsgi_temp_path $conf/temp/uwsgi;
    server { listen 127.0.0.1:$port; root $sandbox/server; }
}
CONF
} >"$conf/nginx.conf"
nginx -e "$conf/error.log" -c "$conf/nginx.conf" &
servers+=($!)
base="http://127.0.0.1:$port/homedir/"
wait_for_server "$base"

export QT_QPA_PLATFORM=offscreen
# install LIBRARY : the library alone, timed; prints the seconds and the bytes nginx sent.
install() {
    local from
    from=$(wc -l <"$conf/access.log")
    sync
    local took
    took=$(seconds "$build/brixelle-setup" --install --accept-licence --quiet --source "$base" \
        --library "$1")
    printf '%s %s\n' "$took" "$(tail -n +"$((from + 1))" "$conf/access.log" | awk '{s += $NF} END {print s}')"
}

publish "$work/first.zip"
read -r _ _ < <(install "$sandbox/library")
publish "$work/second.zip"
read -r update_seconds update_bytes < <(install "$sandbox/library")
read -r full_seconds full_bytes < <(install "$sandbox/fresh")
diff -r "$sandbox/library" "$sandbox/fresh" >/dev/null || { echo "the trees differ" >&2; exit 1; }

python3 - "$work/first.zip" "$work/second.zip" "$homedir/home.zip.index" "$update_bytes" \
    "$full_bytes" "$update_seconds" "$full_seconds" <<'PY'
import os, sys, zipfile
first, second, index = sys.argv[1:4]
update_bytes, full_bytes = int(sys.argv[4]), int(sys.argv[5])
update_seconds, full_seconds = float(sys.argv[6]), float(sys.argv[7])
old = {i.filename: (i.CRC, i.file_size) for i in zipfile.ZipFile(first).infolist()}
entries = zipfile.ZipFile(second).infolist()
changed = [i for i in entries if old.get(i.filename) != (i.CRC, i.file_size)]
needed = sum(i.compress_size for i in changed) + os.path.getsize(index)
print(f"{len(changed)} of {len(entries)} entries changed: {needed} bytes of theirs and the index's")
print(f"update: {update_bytes} bytes fetched, {update_bytes / needed:.3f} x those; "
      f"{update_seconds:.2f} s")
print(f"full installation: {full_bytes} bytes, {full_seconds:.2f} s")
print(f"update / full: {update_bytes / full_bytes:.3f} of the bytes, "
      f"{update_seconds / full_seconds:.3f} of the time")
PY

# A sandbox machine for the demo and the end-to-end benchmark: 3ds Max directories recorded in a
# registry hive, and signed downloads on a loopback server. Sourced; needs $root.

# make_sandbox DIR VERSION... : the 3ds Max installations and the hive that records them.
make_sandbox() {
    local sandbox=$1 key=22
    shift
    rm -rf "$sandbox"
    mkdir -p "$sandbox"/{registry,home,tmp,server}
    export BRIXELLE_REGISTRY_DIR=$sandbox/registry HOME=$sandbox/home TMPDIR=$sandbox/tmp
    {
        printf 'Windows Registry Editor Version 5.00\r\n'
        for version in "$@"; do
            local max="$sandbox/Autodesk/3ds Max $version"
            mkdir -p "$max"/{MacroScripts,scripts/Startup,UI_ln/Icons,UI_ln/IconsDark}
            printf '\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Autodesk\\3dsMax\\%s.0]\r\n"Installdir"="%s/"\r\n' \
                "$key" "$max"
            key=$((key + 1))
        done
    } >"$sandbox/registry/HKEY_LOCAL_MACHINE.reg"
}

# sign_samples DIR : signs the files under DIR/server/homedir with the development key.
sign_samples() {
    local dir=$1
    for file in "$dir"/server/homedir/home.zip "$dir"/server/homedir/plugins/*.dlt; do
        minisign -S -s "$root/tests/fixtures/dev.key" -m "$file" >/dev/null
    done
}

# serve_signed DIR : signs the files under DIR/server/homedir and serves them on loopback. Sets
# $server_pid and $base.
serve_signed() {
    local dir=$1
    sign_samples "$dir"
    python3 "$root/tools/demo/serve.py" "$dir/server" "$dir/port" 2>/dev/null &
    server_pid=$!
    for _ in $(seq 100); do [ -s "$dir/port" ] && break; sleep 0.1; done
    base="http://127.0.0.1:$(cat "$dir/port")/homedir/"
}

# sign_and_serve DIR : serve_signed, and the address recorded as the plug-in's download base in
# the sandbox's hive.
sign_and_serve() {
    local sandbox=$1
    serve_signed "$sandbox"
    point_at_server "$sandbox"
}

# point_at_server DIR : the user's hive as before any installation, with the plug-in's download
# address at the sandbox's server (a removal takes it away).
point_at_server() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vantorix\\Brixelle]\r\n"InstallHostPath"="%s"\r\n' \
        "$base" >"$1/registry/HKEY_CURRENT_USER.reg"
}

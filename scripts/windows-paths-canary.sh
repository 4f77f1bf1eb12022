#!/usr/bin/env bash
# What the release reads at run time, shown under Wine with planted files. Windows reads a path
# that starts with a slash as a folder of that name on the current drive, where any user may make
# one, so this plants, on the drive the release runs from:
#   - an openssl.cnf at OpenSSL's folder (the one the release was built with, the build
#     machine's old one, OpenSSL's usual ones, every Unix folder the release holds) and in
#     OPENSSL_CONF; loaded, it would open a file of its own that nothing else names;
#   - the root certificate of a throwaway authority (tests/servers/servers.sh's "stranger") at
#     every folder and file Qt or OpenSSL would look roots up in, and in SSL_CERT_DIR and
#     SSL_CERT_FILE;
#   - a qt.conf beside the release.
# Then the release downloads over https from a server whose authority is in the Windows store,
# which must work, and from one whose certificate only the planted root signed, which must be
# refused; and its window starts. Wine's file trace of each run must show none of the planted
# paths looked at, even where nothing was planted.
#
# What this cannot show: Wine takes a path that starts with a slash as the host's own file, not
# one on the current drive, so a Unix path that the release opens reaches the host's /etc/ssl,
# where nothing is planted (the host's folders are the Linux suites'): the trace, which names
# every path looked up, is what shows those. Wine trusts the host's roots as well as its
# registry store (the throwaway authorities are in neither), and it has no second user: this
# shows what the release reads, not who could have written it.
# Usage: scripts/windows-paths-canary.sh [RELEASE]   (default: the one scripts/build-windows.sh
# package made)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
out=${BRIXELLE_BUILD_DIR:-$root/build}/windows-app
release=$(realpath "${1:-$out/release/brixelle-setup.exe}")

work=$(mktemp -d /tmp/brixelle-paths-canary-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$root/tests/servers/servers.sh" stop "$work/servers" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$root/scripts/wine-machine.sh"
boot_wine_prefix
downloads=$drive_c/Downloads
mkdir -p "$downloads" "$drive_c/canary"
cp "$release" "$downloads/brixelle-setup.exe"

# Signed downloads on loopback; the tests' authority trusted as an administrator would.
mkdir -p "$work/server"
python3 "$root/tools/demo/make_sample.py" "$work/server" 2019 2021
source "$root/scripts/sandbox.sh"
sign_samples "$work"
servers=$work/servers
"$root/tests/servers/servers.sh" start "$servers" >/dev/null
cp -r "$work/server/homedir" "$servers/www/"
python3 "$root/tools/windows/root_certificate_reg.py" "$servers/pki/ca.pem" "$work/authority.reg"
wine reg import "$(winepath -w "$work/authority.reg")" >/dev/null 2>&1
port() { sed -n "s/^$1=//p" "$servers/ports"; }
trusted="https://127.0.0.1:$(port https)/homedir/"
planted_only="https://127.0.0.1:$(port untrusted)/homedir/"

# The Unix folders to plant in: Qt's and OpenSSL's usual ones, the build machine's old OpenSSL
# folder, and every one that the release itself holds.
folders=(/etc/ssl /etc/ssl/certs /usr/lib/ssl /usr/lib/ssl/certs /usr/share/ssl /usr/local/ssl
    /usr/local/ssl/certs /var/ssl/certs /etc/openssl/certs /opt/openssl/certs
    /root/.cache/brixelle-setup/toolchain/openssl-3.0/ssl
    /root/.cache/brixelle-setup/toolchain/openssl-3.0/ssl/certs)
while read -r path; do
    folders+=("${path%/}" "$(dirname "$path")")
done < <(PYTHONPATH="$root/tools/windows" python3 - "$release" <<'PYTHON'
import sys
from unix_paths import unix_paths
for path in unix_paths(open(sys.argv[1], "rb").read()):
    if path.count("/") > 1:
        print(path)
PYTHON
)
# OpenSSL's own folder as the release was built, a Windows path.
openssl_dir=$(grep -ao 'OPENSSLDIR: "[^"]*"' "$release" | head -1 | sed 's/^OPENSSLDIR: "//; s/"$//')

openssl_cnf() {
    cat <<'EOF'
# Planted: loaded, this opens the file below, which no other path names.
.include C:/canary/loaded-by-openssl.cnf
EOF
}
: >"$drive_c/canary/loaded-by-openssl.cnf"
hashes=("$(openssl x509 -hash -noout -in "$servers/pki/stranger.pem")"
    "$(openssl x509 -subject_hash_old -noout -in "$servers/pki/stranger.pem")")
plant_in() { # a Windows folder under drive_c, as a Unix path from its drive's root
    local folder=$drive_c$1
    # A path of a file that the release holds (such as OpenSSL's cert.pem) is planted already.
    [ -f "$folder" ] && return 0
    case $1 in *.pem | *.cnf | *.crt) return 0 ;; esac
    mkdir -p "$folder"
    openssl_cnf >"$folder/openssl.cnf"
    cp "$servers/pki/stranger.pem" "$folder/cert.pem"
    for hash in "${hashes[@]}"; do cp "$servers/pki/stranger.pem" "$folder/$hash.0"; done
}
for folder in "${folders[@]}"; do plant_in "$folder"; done
if [ -n "$openssl_dir" ]; then
    # C:/Program Files/... as a path under drive_c.
    windows_dir=${openssl_dir#[Cc]:}
    plant_in "$windows_dir"
    plant_in "$windows_dir/certs"
    echo "OpenSSL's folder in the release: $openssl_dir"
fi
openssl_cnf >"$drive_c/canary/openssl.cnf"
mkdir -p "$drive_c/canary/certs"
for hash in "${hashes[@]}"; do cp "$servers/pki/stranger.pem" "$drive_c/canary/certs/$hash.0"; done
cp "$servers/pki/stranger.pem" "$drive_c/canary/cert.pem"
printf '[Paths]\nPrefix=C:/canary/qt\n' >"$downloads/qt.conf"
export OPENSSL_CONF='C:\canary\openssl.cnf' SSL_CERT_DIR='C:\canary\certs' \
    SSL_CERT_FILE='C:\canary\cert.pem'

faults=0
fault() {
    echo "FAULT: $*" >&2
    faults=$((faults + 1))
}
# Runs the release from the Downloads folder (so the current drive is C:) with Wine's file trace.
run() { # NAME ARGUMENTS...
    local name=$1
    shift
    (cd "$downloads" && WINEDEBUG=+file wine brixelle-setup.exe "$@" \
        >"$work/$name.out" 2>"$work/$name.trace")
}

status=0
run trusted --download-to 'C:\out\trusted' --all-versions --quiet --source "$trusted" || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$drive_c/out/trusted/home.zip" ]; then
    fault "the download from the server the Windows store trusts failed (exit $status):" \
        "$(grep -v ':file:' "$work/trusted.trace" | tr -d '\r' | tail -3)"
else
    echo "downloaded over https from the server that the Windows store trusts"
fi
status=0
run planted --download-to 'C:\out\planted' --all-versions --quiet --source "$planted_only" ||
    status=$?
if [ "$status" -ne 5 ] || ! grep -q "not trusted" "$work/planted.trace"; then
    fault "the server signed only by the planted root was not refused as untrusted (exit" \
        "$status): $(grep -v ':file:' "$work/planted.trace" | tr -d '\r' | tail -3)"
else
    echo "refused the server that only the planted root signed"
fi
run version --version || fault "--version failed"
# The window, which is where Qt looks for its paths and plug-ins; it stays open until killed.
status=0
(cd "$downloads" && QT_QPA_PLATFORM=windows WINEDEBUG=+file timeout 15 \
    xvfb-run -a -s "-screen 0 1920x1080x24" wine brixelle-setup.exe \
    >"$work/window.out" 2>"$work/window.trace") || status=$?
[ "$status" -eq 124 ] || fault "the window did not stay open (exit $status)"

# Every path a run looked up, as Wine's file trace names it (a backslash written as two).
grep -ah 'trace:file:' "$work"/*.trace | grep -o 'L"[^"]*"' | sort -u >"$work/looked-up" || true
[ -s "$work/looked-up" ] || fault "Wine's file trace names no path at all: nothing to read"
as_traced() { printf '%s' "$1" | sed 's|/|\\\\|g'; }
{
    printf '%s\n' loaded-by-openssl 'C:\\canary' openssl.cnf cert.pem 'Downloads\\qt.conf'
    # Wine takes a path that starts with a slash as the host's own (\??\unix/etc/...), where
    # Windows takes the current drive: either way, one looked up is the fault.
    for folder in "${folders[@]}"; do
        printf 'C:%s\\\\\nC:%s"\nL"%s/\nL"%s"\nunix%s/\n' "$(as_traced "$folder")" \
            "$(as_traced "$folder")" "$folder" "$folder" "$folder"
    done
    [ -n "$openssl_dir" ] && as_traced "${openssl_dir#[Cc]:}" && echo
} >"$work/planted-patterns"
if grep -iF -f "$work/planted-patterns" "$work/looked-up" >"$work/hits"; then
    fault "the release looked at $(wc -l <"$work/hits") planted paths, such as:" \
        "$(head -5 "$work/hits" | tr '\n' ' ')"
fi
if [ "$faults" -ne 0 ]; then
    echo "$faults faults; paths looked up are in the trace" >&2
    exit 1
fi
echo "none of the planted paths was looked at: $(wc -l <"$work/looked-up") paths looked up in" \
    "all, none of them planted"

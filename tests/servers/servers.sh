#!/usr/bin/env bash
# Starts and stops the tests' web server and forward proxy: Debian's nginx on loopback, plain and
# with TLS, with certificates of a throwaway authority made here, one server for each kind of
# certificate fault, and redirect rules; and Debian's tinyproxy, which asks for a user name and
# password (Basic), on loopback too. The suites publish their signed files under DIR/www
# themselves. The proxy's user and password are in DIR/proxy-user and DIR/proxy-password.
#
# Usage: servers.sh start DIR [--trust-system]   writes DIR/ports (name=port lines)
#        servers.sh stop DIR
#
# --trust-system puts the authority where the system looks for roots (OpenSSL's hashed
# directory), for the Linux build; the Windows build's tests put it into the Windows store
# themselves. It is taken out again at stop. Run as root for that.
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
trust=${3:-}
certs=/etc/ssl/certs

stop() {
    if [ -f "$dir/nginx.pid" ]; then
        kill "$(cat "$dir/nginx.pid")" 2>/dev/null || true
        for _ in $(seq 50); do [ -f "$dir/nginx.pid" ] || break; sleep 0.1; done
    fi
    if [ -f "$dir/tinyproxy.pid" ]; then
        kill "$(cat "$dir/tinyproxy.pid")" 2>/dev/null || true
        rm -f "$dir/tinyproxy.pid"
    fi
    if [ -f "$dir/trusted" ]; then
        rm -f "$(cat "$dir/trusted")"
        rm -f "$dir/trusted"
    fi
}

if [ "$action" = stop ]; then
    stop
    exit 0
fi
[ "$action" = start ] || { echo "usage: $0 start|stop DIR [--trust-system]" >&2; exit 2; }
stop
rm -rf "$dir"
mkdir -p "$dir/www" "$dir/pki" "$dir/logs" "$dir/tmp"
pki=$dir/pki

# An authority the suites trust, another that nobody trusts, and a server certificate for each
# fault. Valid for two days: the run is over long before.
authority() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$2" -keyout "$pki/$1.key" \
        -out "$pki/$1.pem" -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
server_certificate() { # NAME AUTHORITY DAYS SUBJECT-ALT-NAMES
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$1" -keyout "$pki/$1.key" \
        -out "$pki/$1.csr" 2>/dev/null
    printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\n' "$4" >"$pki/$1.ext"
    openssl x509 -req -in "$pki/$1.csr" -CA "$pki/$2.pem" -CAkey "$pki/$2.key" \
        -CAcreateserial -days "$3" -extfile "$pki/$1.ext" -out "$pki/$1.pem" 2>/dev/null
}
authority ca "Brixelle tests' throwaway authority"
authority stranger "An authority nobody trusts"
loopback="IP:127.0.0.1,IP:::1,DNS:localhost"
server_certificate good ca 2 "$loopback"
server_certificate expired ca -1 "$loopback"
server_certificate elsewhere ca 2 "DNS:mirror.example"
server_certificate untrusted stranger 2 "$loopback"

# A gzip bomb for the suites to publish: 2 MB that inflate to 2 GiB of zeros.
head -c 2G /dev/zero | gzip -9 >"$dir/bomb.gz"

# Free ports on loopback, asked of the system.
names=(http https expired elsewhere untrusted tls1 proxy)
read -r -a ports < <(python3 - "${#names[@]}" <<'PYTHON'
import socket, sys
sockets = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in sockets))
PYTHON
)
declare -A port
for i in "${!names[@]}"; do port[${names[$i]}]=${ports[$i]}; done

# Redirects under each server: /to-https/X and /to-http/X send X to the other scheme,
# /CODE/X answers X with that status and a relative address, /chunked-302/X too but with its
# page sent in chunks instead of with a length, /loop/X sends X to itself, and /slow/X sends X
# at 6 MB/s, for a run to be killed in the middle of it; /no-ranges/X answers every Range request
# with the whole of X, as a server that does not serve ranges does. Every redirect keeps its connection
# open, with the page nginx writes for it as its body. /gzip/X says that X is gzip-compressed,
# whatever the client asked for, and /gzip-body/X says it of every file but a signature.
# /to-file/, /to-ftp/ and /to-data/ send every file to an address of that scheme.
redirects() {
    cat <<EOF
        location /gzip/ { rewrite ^/gzip/(.*)\$ /\$1 break; add_header Content-Encoding gzip; }
        location ~ ^/gzip-body/(.*\.minisig)\$ { rewrite ^/gzip-body/(.*)\$ /\$1 break; }
        location /gzip-body/ {
            rewrite ^/gzip-body/(.*)\$ /\$1 break;
            add_header Content-Encoding gzip;
        }
        location /to-https/ { rewrite ^/to-https/(.*)\$ https://127.0.0.1:${port[https]}/\$1 permanent; }
        location /to-http/ { rewrite ^/to-http/(.*)\$ http://127.0.0.1:${port[http]}/\$1 redirect; }
        location /loop/ { rewrite ^/loop/(.*)\$ /loop/\$1 redirect; }
        location /chunked-302/ {
            absolute_redirect off;
            # A filter that may change the page's length takes it away: nginx sends it chunked.
            sub_filter '</html>' '</html>\n';
            rewrite ^/chunked-302/(.*)\$ /\$1 redirect;
        }
        location /to-file/ { return 302 file:///etc/hostname; }
        location /to-ftp/ { return 302 ftp://127.0.0.1/file.bin; }
        location /to-data/ { return 302 "data:application/octet-stream;base64,AAAA"; }
        location /slow/ { rewrite ^/slow/(.*)\$ /\$1 break; limit_rate 6m; }
        location /no-ranges/ { rewrite ^/no-ranges/(.*)\$ /\$1 break; max_ranges 0; }
EOF
    for code in 301 302 303 307 308; do
        echo "        location ~ ^/$code/(.*)\$ { absolute_redirect off; return $code /\$1; }"
    done
}
tls_server() { # NAME CERTIFICATE [PROTOCOLS CIPHERS]
    cat <<EOF
    server {
        listen 127.0.0.1:${port[$1]} ssl;
        ssl_certificate $pki/$2.pem;
        ssl_certificate_key $pki/$2.key;
${3:+        ssl_protocols $3;}
${4:+        ssl_ciphers $4;}
$(redirects)
    }
EOF
}
# The same plain server on IPv6's loopback, where the machine has one.
ipv6_listen=""
if python3 -c 'import socket; socket.socket(socket.AF_INET6).bind(("::1", 0))' 2>/dev/null; then
    ipv6_listen="        listen [::1]:${port[http]};"
fi
user=""
[ "$(id -u)" -eq 0 ] && user="user root;"
cat >"$dir/nginx.conf" <<EOF
$user
daemon on;
worker_processes 2;
pid $dir/nginx.pid;
error_log $dir/logs/error.log;
events { worker_connections 256; }
http {
    types { application/octet-stream dlt zip minisig; }
    default_type application/octet-stream;
    # What a resumed download asked for and what was sent, for the suites to read.
    log_format transfers '\$request_method \$uri \$status range=\$http_range sent=\$body_bytes_sent';
    access_log $dir/logs/access.log transfers;
    client_body_temp_path $dir/tmp/body;
    proxy_temp_path $dir/tmp/proxy;
    fastcgi_temp_path $dir/tmp/fastcgi;
    uwsgi_temp_path $dir/tmp/uwsgi;
    scgi_temp_path $dir/tmp/scgi;
    root $dir/www;
    sendfile on;
    server {
        listen 127.0.0.1:${port[http]};
$ipv6_listen
$(redirects)
    }
$(tls_server https good)
$(tls_server expired expired)
$(tls_server elsewhere elsewhere)
$(tls_server untrusted untrusted)
$(tls_server tls1 good TLSv1 'DEFAULT:@SECLEVEL=0')
}
EOF
nginx -c "$dir/nginx.conf" -p "$dir" -e "$dir/logs/error.log"

# The forward proxy. Its password is made here and never given on a command line.
echo brixelle >"$dir/proxy-user"
head -c 12 /dev/urandom | base64 | tr -d '/+=' >"$dir/proxy-password"
proxy_user=""
[ "$(id -u)" -eq 0 ] && proxy_user=$'User root\nGroup root'
cat >"$dir/tinyproxy.conf" <<EOF
$proxy_user
Port ${port[proxy]}
Listen 127.0.0.1
Timeout 60
LogFile "$dir/logs/proxy.log"
LogLevel Connect
PidFile "$dir/tinyproxy.pid"
MaxClients 64
Allow 127.0.0.1
BasicAuth $(cat "$dir/proxy-user") $(cat "$dir/proxy-password")
ConnectPort ${port[https]}
DisableViaHeader Yes
EOF
tinyproxy -c "$dir/tinyproxy.conf"
for _ in $(seq 50); do [ -s "$dir/tinyproxy.pid" ] && break; sleep 0.1; done
for name in "${names[@]}"; do echo "$name=${port[$name]}"; done >"$dir/ports"
[ -n "$ipv6_listen" ] && echo "ipv6=${port[http]}" >>"$dir/ports"

if [ "$trust" = --trust-system ]; then
    hash=$(openssl x509 -hash -noout -in "$pki/ca.pem")
    suffix=0
    while [ -e "$certs/$hash.$suffix" ]; do suffix=$((suffix + 1)); done
    link=$certs/$hash.$suffix
    cp "$pki/ca.pem" "$link"
    echo "$link" >"$dir/trusted"
fi
echo "nginx and tinyproxy on loopback: $(tr '\n' ' ' <"$dir/ports")"

#!/usr/bin/env bash
# Signs one module with the real minisign tool under trusted comments that carry a version, well
# formed and not, at build time, so that the suite needs no signer while it runs. Each signature
# is OUT/<case>.minisig over OUT/Brixelle_2019x64.dlt, and OUT/<case>.comment holds the trusted
# comment it was asked for.
# Usage: make_versioned_signatures.sh OUT DEVELOPMENT_SECRET_KEY
set -euo pipefail
trap 'echo "make_versioned_signatures.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
out=$1 key=$2
rm -rf "$out"
mkdir -p "$out"
module=$out/Brixelle_2019x64.dlt
printf 'module 2019, versioned' >"$module"
name=$(basename "$module")
sign() { # case, trusted comment, extra minisign options
    local what=$1 comment=$2
    shift 2
    printf '%s' "$comment" >"$out/$what.comment"
    minisign -S "$@" -s "$key" -t "$comment" -x "$out/$what.minisig" -m "$module" >/dev/null
}
sign none "file:$name"
sign spaced "file:$name version:1.2"
sign tabbed-first "version:2.0.10	file:$name	channel:beta"
sign four-numbers "file:$name version:2027.1.0.3"
sign legacy "file:$name version:1.2" -l
sign letters "file:$name version:1.2a"
sign empty "file:$name version:"
sign five-numbers "file:$name version:1.2.3.4.5"
sign leading-zero "file:$name version:1.02"
sign twice "file:$name version:1.2 version:1.3"
sign other-file "file:Brixelle_2021x64.dlt version:1.2"

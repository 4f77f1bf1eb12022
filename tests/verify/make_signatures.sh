#!/usr/bin/env bash
# Signs the signature suite's files with the real minisign tool, at build time, so that the suite
# needs no signer while it runs: a 2019 module (prehashed, the default), a 2021 module, the 2019
# module signed with the legacy algorithm, and with a key of another maker.
# Usage: make_signatures.sh OUT DEVELOPMENT_SECRET_KEY
set -euo pipefail
# A step that fails says which one, not only that the build step did.
trap 'echo "make_signatures.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
out=$1 key=$2
rm -rf "$out"
mkdir -p "$out/legacy" "$out/foreign"
module=$out/Brixelle_2019x64.dlt
{ head -c 100000 /dev/zero | tr '\0' m; printf 'module 2019'; } >"$module"
printf 'module 2021' >"$out/Brixelle_2021x64.dlt"
minisign -S -s "$key" -m "$module" >/dev/null
minisign -S -s "$key" -m "$out/Brixelle_2021x64.dlt" >/dev/null
cp "$module" "$out/legacy/"
minisign -S -l -s "$key" -m "$out/legacy/Brixelle_2019x64.dlt" >/dev/null
(cd "$out" && minisign -G -W -p other.pub -s other.key >/dev/null)
cp "$module" "$out/foreign/"
minisign -S -s "$out/other.key" -m "$out/foreign/Brixelle_2019x64.dlt" >/dev/null

#!/usr/bin/env bash
# Extraction of a library-like archive (2,000 files, 200 MB, stored and deflated) by the archive
# layer, by unzip and by bsdtar, into an empty directory and over an earlier extraction; the
# inflate-only time (no file writes) is the floor.
set -euo pipefail
source "$(dirname "$0")/bench-common.sh" brixelle-extract-bench
install_packages bc
zip=$work/library.zip
python3 "$root/tools/bench/make_library.py" "$zip" "${FILES:-2000}" "${MEGABYTES:-200}"
bench=$build/tools/bench/brixelle-extract-bench
printf 'archive: %s (%s)\n' "$zip" "$(du -h "$zip" | cut -f1)"

floor=$("$bench" inflate "$zip")
for run in empty over; do
    for tool in ours unzip bsdtar; do
        dir=$work/$tool
        [ $run = empty ] && { rm -rf "$dir"; mkdir -p "$dir"; }
        sync
        case $tool in
            ours) t=$(seconds "$bench" extract "$zip" "$dir") ;;
            unzip) t=$(seconds unzip -o -q "$zip" -d "$dir") ;;
            bsdtar) t=$(seconds bsdtar -xf "$zip" -C "$dir") ;;
        esac
        eval "${tool}_$run=$t"
    done
    eval "o=\$ours_$run u=\$unzip_$run b=\$bsdtar_$run"
    printf '%-28s ours %6ss  unzip %6ss  bsdtar %6ss  ours/unzip %s  ours/bsdtar %s\n' \
        "into $( [ $run = empty ] && echo 'an empty directory' || echo 'an earlier extraction')" \
        "$o" "$u" "$b" "$(ratio "$o" "$u")" "$(ratio "$o" "$b")"
done
printf 'inflate only (zlib, no writes): %ss\n' "$floor"
diff -r "$work/ours" "$work/unzip" >/dev/null && echo "ours and unzip extracted the same files"

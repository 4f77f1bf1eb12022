#!/usr/bin/env bash
# Prints the folder of libdeflate's source that both builds compile into the program: Debian's
# source package with Debian's patches and ours (patches/libdeflate-*.patch, which make its
# decoder refuse what zlib's raw inflate refuses). Made once into the toolchain cache, under a
# key of the version and of our patches; CMake runs this when it configures a build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packages.sh"
source "$here/debian-source.sh"

LIBDEFLATE_VERSION=1.14
patches=("$here"/patches/libdeflate-*.patch)
key=$(cat "${patches[@]}" | sha256sum | cut -c1-12)
source_dir=$toolchain_cache/libdeflate-$LIBDEFLATE_VERSION-$key

mkdir -p "$toolchain_cache"
# Two builds configured at once make it once.
exec 9>"$toolchain_cache/libdeflate-source.lock"
flock 9
if [ ! -f "$source_dir/.complete" ]; then
    install_packages patch xz-utils >&2
    work=$(mktemp -d "$toolchain_cache/libdeflate-source-XXXXXX")
    (
        cd "$work"
        unpack_debian_source libdeflate "$LIBDEFLATE_VERSION" libdeflate-"$LIBDEFLATE_VERSION"
        for patch in "${patches[@]}"; do
            patch -s -p1 --no-backup-if-mismatch <"$patch"
        done
    ) >&2
    rm -rf "$source_dir"
    mv "$work/libdeflate-$LIBDEFLATE_VERSION" "$source_dir"
    touch "$source_dir/.complete"
    rm -rf "$work"
fi
echo "$source_dir"

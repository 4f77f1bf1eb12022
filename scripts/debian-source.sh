# Debian's own source packages, fetched and checked by apt against Debian's signed index, into a
# cache outside the clone (BRIXELLE_TOOLCHAIN_CACHE, default ~/.cache/brixelle-setup/toolchain).
# Sourced by the scripts in this folder.

toolchain_cache=${BRIXELLE_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brixelle-setup/toolchain}

# Debian's source package $1 into the current directory, without touching the system's lists.
fetch_debian_source() {
    local apt_dir=$toolchain_cache/apt
    mkdir -p "$apt_dir/lists/partial"
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
    local apt=(apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list"
        -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$apt_dir/lists")
    # Fresh lists each time: a mirror keeps only the current revision of a source package.
    "${apt[@]}" update >/dev/null
    "${apt[@]}" source --download-only "$1" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true
    ls "$1"_*.orig.tar.* >/dev/null
}

# Debian's source package $1 of version $2 unpacked into the current directory with Debian's
# patches applied; ends in its source directory $3. Called inside a subshell of a build step.
unpack_debian_source() {
    fetch_debian_source "$1"
    tar -xf "$1_$2".orig.tar.*
    tar -xf "$1_$2"-*.debian.tar.*
    cd "$3"
    while read -r patch; do
        [ -n "$patch" ] && patch -s -p1 <../debian/patches/"$patch"
    done <../debian/patches/series
}

# The mingw-w64 toolchain for the Windows program: Qt's qtbase with OpenSSL linked in, minizip
# and libsodium, built from Debian's own source packages, and libdeflate's patched source, which
# the program's build compiles (as the Linux build does). Sourced by the scripts in this folder.
# Each piece lands in a cache outside the clone (BRIXELLE_TOOLCHAIN_CACHE, default
# ~/.cache/brixelle-setup/toolchain) under a key made of its version and its options; a key that
# is present is never rebuilt.
toolchain_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$toolchain_scripts/debian-source.sh"

CROSS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    perl python3 xz-utils zip make patch autoconf automake libtool)
MINGW_TRIPLE=x86_64-w64-mingw32

QT_VERSION=5.15.8
MINIZIP_VERSION=1.1
SODIUM_VERSION=1.0.18
OPENSSL_VERSION=3.0

# Only what the program and its tests use: Core, Gui, Widgets, Network and Test, the windows,
# offscreen and minimal platforms, the Vista style. Static, with the MinGW runtime inside, so
# that the release is one executable; Qt's CMake files then link and import the platform and
# style plug-ins into every executable by themselves. TLS is OpenSSL's, linked in as well (Qt 5
# has no Schannel backend); Qt reads the trusted roots from Windows' own store through crypt32.
QT_CONFIGURE_OPTIONS=(-xplatform win32-g++ -device-option CROSS_COMPILE=$MINGW_TRIPLE-
    -static -static-runtime -openssl-linked
    -release -opensource -confirm-license -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -no-gif -no-ico
    -no-sql-sqlite -no-sql-odbc -no-feature-sql -no-feature-tabletevent -no-feature-xml
    -no-feature-concurrent -no-direct2d -no-feature-printer -no-feature-bearermanagement
    -no-feature-imageformatplugin)

# Libraries only, static, as Qt links them into the program. Nothing that reads a file or loads
# a library at run time by itself: no configuration loaded unless asked (the program never asks),
# no engines, no loading of shared objects. Its folders, which it would otherwise take from the
# prefix in this cache (a Unix path, that Windows reads as a folder of the same name on the
# current drive, where any user may make one), are the setup's own under Program Files, which
# only administrators can write; set when it is compiled, as they are written into libcrypto.
OPENSSL_CONFIGURE_OPTIONS=(no-shared no-tests no-module no-autoload-config no-engine no-dso)
OPENSSL_DIRECTORIES=(OPENSSLDIR="C:/Program Files/Vantorix/Brixelle Setup/openssl/ssl"
    ENGINESDIR="C:/Program Files/Vantorix/Brixelle Setup/openssl/engines-3"
    MODULESDIR="C:/Program Files/Vantorix/Brixelle Setup/openssl/ossl-modules")

options_key=$(printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}" | sha256sum | cut -c1-12)
openssl_key=$(printf '%s\n' "${OPENSSL_CONFIGURE_OPTIONS[@]}" "${OPENSSL_DIRECTORIES[@]}" |
    sha256sum | cut -c1-12)
# Qt keeps its own key: those OpenSSL options take away only what Qt never calls, so Qt built
# against another build of the same OpenSSL version links with this one unchanged. The
# program's build finds OpenSSL for Qt among its prefixes, where only this one is.
QT_PREFIX=$toolchain_cache/qtbase-$QT_VERSION-openssl-$OPENSSL_VERSION-$options_key
DEPS_PREFIX=$toolchain_cache/deps-minizip-$MINIZIP_VERSION-sodium-$SODIUM_VERSION
OPENSSL_PREFIX=$toolchain_cache/openssl-$OPENSSL_VERSION-$openssl_key

# The cross compilers under the plain names that Qt's mkspec and libsodium's configure call.
cross_tool_dir() {
    local dir=$toolchain_cache/bin
    mkdir -p "$dir"
    for tool in gcc g++; do
        ln -sf "$(command -v $MINGW_TRIPLE-$tool-posix)" "$dir/$MINGW_TRIPLE-$tool"
    done
    echo "$dir"
}

# Runs build step $3 once: in a fresh directory under the cache named after $2, which the step
# knows as $work, unless marker $1 is there. The marker is made once the step has succeeded; a
# step that fails leaves its directory and logs for a look.
build_once() {
    local marker=$1 name=$2 step=$3 work
    [ -f "$marker" ] && return 0
    work=$(mktemp -d "$toolchain_cache/$name-build-XXXXXX")
    echo "Working in $work"
    (
        cd "$work"
        "$step"
    )
    touch "$marker"
    rm -rf "$work"
}

qt_steps() {
    echo "Building qtbase $QT_VERSION for mingw-w64 into $QT_PREFIX (about an hour on two cores)"
    fetch_debian_source qtbase-opensource-src
    tar -xf qtbase-opensource-src_"$QT_VERSION"*.orig.tar.*
    rm -rf "$QT_PREFIX"
    cd qtbase-everywhere-src-"$QT_VERSION"
    # Static OpenSSL needs Windows' crypto and socket libraries after it.
    PATH="$(cross_tool_dir):$PATH" ./configure -prefix "$QT_PREFIX" "${QT_CONFIGURE_OPTIONS[@]}" \
        -I "$OPENSSL_PREFIX/include" -L "$OPENSSL_PREFIX/lib" \
        OPENSSL_LIBS="-lssl -lcrypto -lcrypt32 -lws2_32 -luser32 -ladvapi32" \
        >"$work/configure.log"
    grep -q "Qt directly linked to OpenSSL .* yes" config.summary || { cat config.summary; exit 1; }
    PATH="$(cross_tool_dir):$PATH" make -j"$(nproc)" >"$work/make.log"
    PATH="$(cross_tool_dir):$PATH" make install >"$work/install.log"
    cp config.summary "$QT_PREFIX/config.summary"
}

# A pkg-config file for a static library in DEPS_PREFIX: name, version, description, libraries,
# compiler flags.
write_pkgconfig() {
    cat >"$DEPS_PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$DEPS_PREFIX
includedir=\${prefix}/include
libdir=\${prefix}/lib
Name: $1
Description: $3
Version: $2
Libs: -L\${libdir} $4
Cflags: $5
EOF
}

minizip_steps() {
    unpack_debian_source minizip "$MINIZIP_VERSION" minizip
    for source in ioapi unzip zip iowin32; do
        $MINGW_TRIPLE-gcc-posix -O2 -c "$source.c" -o "$source.o"
    done
    mkdir -p "$DEPS_PREFIX/lib/pkgconfig" "$DEPS_PREFIX/include/minizip"
    $MINGW_TRIPLE-ar rcs "$DEPS_PREFIX/lib/libminizip.a" ioapi.o unzip.o zip.o iowin32.o
    cp ioapi.h unzip.h zip.h iowin32.h crypt.h "$DEPS_PREFIX/include/minizip/"
    write_pkgconfig minizip "$MINIZIP_VERSION" "Minizip zip file manipulation library" \
        "-lminizip -lz" '-I${includedir} -I${includedir}/minizip'
}

sodium_steps() {
    fetch_debian_source libsodium
    tar -xf libsodium_"$SODIUM_VERSION".orig.tar.*
    cd libsodium-"$SODIUM_VERSION"
    autoreconf -fi >"$work/autoreconf.log" 2>&1
    PATH="$(cross_tool_dir):$PATH" ./configure --host=$MINGW_TRIPLE --prefix="$DEPS_PREFIX" \
        --disable-shared --enable-static --disable-dependency-tracking >"$work/configure.log"
    PATH="$(cross_tool_dir):$PATH" make -j"$(nproc)" install >"$work/make.log"
}

openssl_steps() {
    fetch_debian_source openssl
    tar -xf "$(ls openssl_"$OPENSSL_VERSION".*.orig.tar.* | grep -v "\.asc$")"
    cd openssl-"$OPENSSL_VERSION".*/
    rm -rf "$OPENSSL_PREFIX"
    PATH="$(cross_tool_dir):$PATH" ./Configure mingw64 --cross-compile-prefix=$MINGW_TRIPLE- \
        --prefix="$OPENSSL_PREFIX" --libdir=lib "${OPENSSL_CONFIGURE_OPTIONS[@]}" \
        >"$work/configure.log"
    # Configure takes only Unix paths for its folders; the make variables take Windows' own.
    PATH="$(cross_tool_dir):$PATH" make -j"$(nproc)" "${OPENSSL_DIRECTORIES[@]}" build_libs \
        >"$work/make.log"
    make install_dev >"$work/install.log"
}

build_toolchain() {
    mkdir -p "$toolchain_cache"
    build_once "$DEPS_PREFIX/.minizip-complete" minizip minizip_steps
    build_once "$DEPS_PREFIX/.sodium-complete" sodium sodium_steps
    "$toolchain_scripts/libdeflate-source.sh" >/dev/null
    build_once "$OPENSSL_PREFIX/.complete" openssl openssl_steps
    build_once "$QT_PREFIX/.complete" qt qt_steps
    export PKG_CONFIG_LIBDIR="$DEPS_PREFIX/lib/pkgconfig:/usr/$MINGW_TRIPLE/lib/pkgconfig"
    export PKG_CONFIG_SYSROOT_DIR=
}

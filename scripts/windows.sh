#!/bin/sh
# Builds the game for 64-bit Windows on Debian into build-windows/ (LUMO_WINDOWS_BUILD_DIR) and
# writes lumojump-VERSION-windows-x86_64.zip there. Installs what is missing first: Debian's
# MinGW-w64 compilers and Wine, and cross-builds SDL2, FreeType, libpng, zlib and GoogleTest from
# Debian's own source packages (the versions and patches of the native libraries) once, into
# the build folder; a second run skips them. The build's own programs (the art generator, the
# tests) run under Wine, in a Wine prefix inside the build folder.
#
# --test: then runs the tests under Wine (ctest in the build folder: the suites that need no X
# server, the zip's game on the demos, and the game in a window on a private Xvfb server), and
# stops the build's Wine server at the end.
# --prefix DIR: then installs the frame host's Windows package into DIR (its libraries, headers,
# CMake package, toolchain file and Wine wrapper, and the dependencies), which a game builds on:
#   cmake -S GAME -B GAME-win -DCMAKE_TOOLCHAIN_FILE=DIR/lib/cmake/Lumojump/Toolchain.cmake
set -eu
# --prefix names a folder from where the script is run.
CALLER=$(pwd)
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="${LUMO_WINDOWS_BUILD_DIR:-build-windows}"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
TEST=""
PREFIX=""
while [ $# -gt 0 ]; do
    case "$1" in
        --test) TEST=1 ;;
        --prefix)
            if [ $# -lt 2 ] || [ -z "$2" ]; then
                echo "windows: error: --prefix needs a folder" >&2
                exit 2
            fi
            PREFIX="$2"
            shift
            ;;
        --prefix=*) PREFIX="${1#--prefix=}" ;;
        *) echo "windows: error: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
case "$PREFIX" in "" | /*) ;; *) PREFIX="$CALLER/$PREFIX" ;; esac
PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 dpkg-dev"
# The window test: an X server, a window manager, keys, a picture of the screen.
[ -n "$TEST" ] && PACKAGES="$PACKAGES xvfb openbox xdotool x11-utils imagemagick python3"
LUMO_EXTRA_PACKAGES="${LUMO_EXTRA_PACKAGES:-} $PACKAGES" sh scripts/setup.sh

DEPS="$BUILD/deps"
# The dependencies' toolchain; the game's own build takes it from the windows preset.
TOOLCHAIN="$ROOT/cmake/windows/Toolchain.cmake"
mkdir -p "$DEPS"

# cross_build NAME SOURCE-PACKAGE TARGET [CMAKE-OPTIONS...]: one dependency, static, built up to
# TARGET (install: its own install rules) and installed into $DEPS.
cross_build() {
    name="$1"
    package="$2"
    target="$3"
    shift 3
    [ -f "$DEPS/.built-$name" ] && return 0
    echo "windows: building $name from Debian's source package $package" >&2
    src=$(sh scripts/deb-source.sh "$package" "$BUILD/deps-src/$name")
    rm -rf "$BUILD/deps-build/$name"
    cmake -S "$src" -B "$BUILD/deps-build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DLUMO_WINDOWS_DEPS="$DEPS" \
        -DCMAKE_INSTALL_PREFIX="$DEPS" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null 2>&1
    cmake --build "$BUILD/deps-build/$name" --target "$target" >/dev/null
    touch "$DEPS/.built-$name"
}

# zlib's install rules want the DLL's resource file, which Debian's source leaves out: the static
# library alone, installed by hand under the name libpng and the game look for.
if [ ! -f "$DEPS/lib/libz.a" ]; then
    cross_build zlib zlib zlibstatic
    mkdir -p "$DEPS/lib" "$DEPS/include"
    cp "$BUILD/deps-build/zlib/zconf.h" "$BUILD"/deps-src/zlib/*/zlib.h "$DEPS/include/"
    cp "$BUILD/deps-build/zlib/libzlibstatic.a" "$DEPS/lib/libz.a"
fi
cross_build libpng libpng1.6 install -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$DEPS"
# FreeType only reads TrueType fonts: none of its optional libraries, but zlib, which it would
# otherwise compile in a second time (one program cannot hold two).
cross_build freetype freetype install -DFT_REQUIRE_ZLIB=TRUE -DZLIB_ROOT="$DEPS" \
    -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE \
    -DFT_DISABLE_BROTLI=TRUE
cross_build sdl2 libsdl2 install -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cross_build googletest googletest install -Dgtest_force_shared_crt=ON
# The licences of what a program links, from the Debian source packages, installed with the
# package (share/doc/NAME/copyright).
for name in zlib libpng freetype sdl2; do
    mkdir -p "$DEPS/share/doc/$name"
    cp "$BUILD/deps-src/$name"/*/debian/copyright "$DEPS/share/doc/$name/copyright"
done

# The Wine wrapper of this build, whose prefix lies in the build folder (made on first use).
WINE_RUN="$BUILD/wine-run.sh"
sed "s|@WINEPREFIX@|$BUILD/wine|" cmake/windows/wine-run.sh.in >"$WINE_RUN"
chmod +x "$WINE_RUN"

# The native game, when built, is what the Windows game's screenshots must equal.
NATIVE="$ROOT/${LUMO_BUILD_DIR:-build}/lumojump"
[ -x "$NATIVE" ] || NATIVE=""
# The windows preset (the toolchain file, Release); the folders are known only now.
# shellcheck disable=SC2086 # LUMO_CMAKE_ARGS is a list of options, split at blanks
cmake --preset windows -B "$BUILD" ${LUMO_BUILD_TYPE:+"-DCMAKE_BUILD_TYPE=$LUMO_BUILD_TYPE"} \
    -DLUMO_WINDOWS_DEPS="$DEPS" -DLUMO_WINE_RUN="$WINE_RUN" -DLUMO_NATIVE_GAME="$NATIVE" \
    ${LUMO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD"
echo "windows: $(cd "$BUILD" && ls lumojump-*-windows-x86_64.zip) is in $BUILD"
if [ -n "$PREFIX" ]; then
    cmake --install "$BUILD" --prefix "$PREFIX" --component Development >/dev/null
    echo "windows: the frame host's Windows package is in $PREFIX"
fi
if [ -n "$TEST" ]; then
    status=0
    "$WINE_RUN" --start-server || true
    (cd "$BUILD" && ctest --output-on-failure -j2) || status=$?
    "$WINE_RUN" --stop-server || true
    exit "$status"
fi

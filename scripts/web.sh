#!/bin/sh
# Builds the game for web browsers in build-web/ (LUMO_WEB_BUILD_DIR) and writes the page, and
# nothing else, into its folder page/: index.html, page.js, lumojump.js, lumojump.wasm,
# lumojump.data (back2.bmp and the font), the service worker sw.js, the manifest and its icons.
# That folder is what a web server is given. The example's page (examples/bounce, on the same
# program runner) goes beside it into bounce/: index.html, bounce.js, bounce.wasm, bounce.data.
# With --prefix DIR it then installs the frame host built for pages into DIR (cmake/Package.cmake:
# the libraries, headers, FreeType, the CMake package with lumo_add_game and the page's
# templates), for games outside the tree:
#     emcmake cmake -S mygame -B mygame-web -DCMAKE_PREFIX_PATH=DIR && cmake --build mygame-web
# (with NODE_PATH=/usr/share/nodejs and EM_FROZEN_CACHE=1 in the environment, as below).
# Installs what is missing first:
# Debian's emscripten, FreeType built from Debian's own source package with emscripten (the same
# version and patches as the native library, so the text looks the same), and the native
# art generator's pictures (painted by the native build, so that they are the same bytes; the
# example paints its own, under node).
set -eu
PREFIX=""
while [ $# -gt 0 ]; do
    case $1 in
    --prefix)
        if [ $# -lt 2 ] || [ -z "$2" ]; then
            echo "web.sh: error: --prefix needs a folder" >&2
            exit 2
        fi
        PREFIX=$(mkdir -p "$2" && cd "$2" && pwd) || {
            echo "web.sh: error: cannot make the folder $2" >&2
            exit 2
        }
        shift 2
        ;;
    *)
        echo "web.sh: error: unknown argument $1 (usage: web.sh [--prefix DIR])" >&2
        exit 2
        ;;
    esac
done
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WEB_DIR="${LUMO_WEB_BUILD_DIR:-build-web}"
NATIVE_DIR="${LUMO_BUILD_DIR:-build}"
sh scripts/setup.sh --web

# Debian's emscripten links through node modules of its own and must not start its fetch
# support under node 20.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

# FreeType: Debian's source package, built once with emcmake into $WEB_DIR/freetype, with only
# the modules the page reaches (web/ftmodule.h.in; a changed list builds it again).
FT_PREFIX="$ROOT/$WEB_DIR/freetype"
FT_MODULES="$ROOT/web/ftmodule.h.in"
if [ ! -f "$FT_PREFIX/lib/libfreetype.a" ] || ! cmp -s "$FT_MODULES" "$FT_PREFIX/ftmodule.h"; then
    rm -rf "$FT_PREFIX" "$ROOT/$WEB_DIR/freetype-build"
    ft_src=$(sh scripts/deb-source.sh freetype "$ROOT/$WEB_DIR/freetype-src")
    cp "$FT_MODULES" "$ft_src/include/freetype/config/ftmodule.h"
    emcmake cmake -S "$ft_src" -B "$ROOT/$WEB_DIR/freetype-build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$FT_PREFIX" \
        -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
        -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$ROOT/$WEB_DIR/freetype-build" --target install >/dev/null
    cp "$FT_MODULES" "$FT_PREFIX/ftmodule.h"
fi

# The game's pictures: painted by the native art generator.
if [ ! -f "$NATIVE_DIR/build.ninja" ]; then
    # shellcheck disable=SC2086 # LUMO_CMAKE_ARGS is a list of options, split at blanks
    cmake --preset "${LUMO_PRESET:-native}" -B "$NATIVE_DIR" \
        ${LUMO_BUILD_TYPE:+"-DCMAKE_BUILD_TYPE=$LUMO_BUILD_TYPE"} ${LUMO_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$NATIVE_DIR" --target lumo_art >/dev/null

# The web preset; emcmake adds node as the emulator, as it always did. The folders are known
# only now.
if [ ! -f "$WEB_DIR/build.ninja" ]; then
    # shellcheck disable=SC2086 # LUMO_WEB_CMAKE_ARGS is a list of options, split at blanks
    emcmake cmake --preset web -B "$WEB_DIR" \
        -DLUMO_WEB_FREETYPE="$FT_PREFIX" -DLUMO_NATIVE_ART_DIR="$ROOT/$NATIVE_DIR" \
        ${LUMO_WEB_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$WEB_DIR"
if [ -n "$PREFIX" ]; then
    cmake --install "$WEB_DIR" --prefix "$PREFIX" --component Development >/dev/null
    echo "web: the frame host for pages is installed in $PREFIX"
fi
echo "web: the page is in $WEB_DIR/page/; serve it (compressed) with"
echo "    python3 scripts/serve-page.py $WEB_DIR/page"
echo "and open http://127.0.0.1:8000/ (the example's page is in $WEB_DIR/bounce/)"

#!/bin/sh
# Builds the game for web browsers in build-web/ (LUMO_WEB_BUILD_DIR) and writes the page, and
# nothing else, into its folder page/: index.html, page.js, lumojump.js, lumojump.wasm,
# lumojump.data (back2.bmp and the font), the service worker sw.js, the manifest and its icons.
# That folder is what a web server is given. Installs what is missing first:
# Debian's emscripten, FreeType built from Debian's own source package with emscripten (the same
# version and patches as the native library, so the text looks the same), and the native
# art generator's pictures (painted by the native build, so that they are the same bytes).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WEB_DIR="${LUMO_WEB_BUILD_DIR:-build-web}"
NATIVE_DIR="${LUMO_BUILD_DIR:-build}"
sh scripts/setup.sh --web

# Debian's emscripten links through node modules of its own and must not start its fetch
# support under node 20.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

# FreeType: Debian's source package, built once with emcmake into $WEB_DIR/freetype.
FT_PREFIX="$ROOT/$WEB_DIR/freetype"
if [ ! -f "$FT_PREFIX/lib/libfreetype.a" ]; then
    SUDO=""
    [ "$(id -u)" != 0 ] && SUDO="sudo"
    src_dir="$ROOT/$WEB_DIR/freetype-src"
    mkdir -p "$src_dir"
    if ! (cd "$src_dir" && apt-get source --print-uris freetype >/dev/null 2>&1); then
        # apt-get source needs deb-src entries: the same archive that apt already uses.
        echo "web: adding deb-src entries for the archive apt already uses" >&2
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            grep -q '^Types:.*deb' "$f" || continue
            case "$f" in *lumojump-src.sources) continue ;; esac
            sed -n '/^Types:/,$p' "$f" | sed 's/^Types:.*/Types: deb-src/'
            echo
        done >"/tmp/lumojump-src.sources.$$"
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"/tmp/lumojump-src.list.$$"
            [ -s "/tmp/lumojump-src.list.$$" ] &&
                $SUDO cp "/tmp/lumojump-src.list.$$" /etc/apt/sources.list.d/lumojump-src.list
            rm -f "/tmp/lumojump-src.list.$$"
        fi
        if [ -s "/tmp/lumojump-src.sources.$$" ]; then
            $SUDO cp "/tmp/lumojump-src.sources.$$" /etc/apt/sources.list.d/lumojump-src.sources
        fi
        rm -f "/tmp/lumojump-src.sources.$$"
        $SUDO apt-get update -qq
    fi
    (cd "$src_dir" && rm -rf freetype-*/ && apt-get source -qq freetype >/dev/null 2>&1) || {
        echo "web: apt-get source freetype failed" >&2
        exit 1
    }
    ft_src=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name 'freetype-[0-9]*' | head -n 1)
    emcmake cmake -S "$ft_src" -B "$ROOT/$WEB_DIR/freetype-build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$FT_PREFIX" \
        -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
        -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$ROOT/$WEB_DIR/freetype-build" --target install >/dev/null
fi

# The pictures: painted by the native art generator.
if [ ! -f "$NATIVE_DIR/build.ninja" ]; then
    cmake -S . -B "$NATIVE_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${LUMO_BUILD_TYPE:-RelWithDebInfo}" \
        ${LUMO_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$NATIVE_DIR" --target lumo_art >/dev/null

if [ ! -f "$WEB_DIR/build.ninja" ]; then
    emcmake cmake -S . -B "$WEB_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DLUMO_WEB_FREETYPE="$FT_PREFIX" -DLUMO_NATIVE_ART_DIR="$ROOT/$NATIVE_DIR" \
        ${LUMO_WEB_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$WEB_DIR"
echo "web: the page is in $WEB_DIR/page/; serve it with"
echo "    python3 -m http.server -d $WEB_DIR/page --bind 127.0.0.1 8000"
echo "and open http://127.0.0.1:8000/"

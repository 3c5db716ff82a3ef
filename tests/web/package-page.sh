#!/bin/sh
# A game outside the tree on the frame host's package for pages: the web build's Development
# component installed into a fresh prefix (the very step of scripts/web.sh --prefix), an example's
# sources alone copied out, configured with emcmake against that prefix and built into its page.
# The browsers then play it (package-page.test.mjs); WORK/game.json tells them where the page,
# the script and the trace it must give (the example's stored one) lie.
# usage: package-page.sh WORK SOURCE_DIR GAME SCRIPT TRACE
# Skips (77) without the web build or emscripten, unless LUMO_WEB_REQUIRED is set.
set -u
if [ $# -ne 5 ]; then
    echo "usage: package-page.sh WORK SOURCE_DIR GAME SCRIPT TRACE" >&2
    exit 2
fi
work=$1
source=$2
game=$3
script=$4
trace=$5
fail() {
    echo "package-page: $*" >&2
    exit 1
}

missing=""
[ -f "${LUMO_WEB_DIR:-}/cmake_install.cmake" ] || missing="the web build (sh scripts/web.sh)"
command -v emcmake >/dev/null 2>&1 || missing="$missing emscripten"
if [ -n "$missing" ]; then
    echo "package-page: missing $missing"
    [ -n "${LUMO_WEB_REQUIRED:-}" ] && exit 1
    exit 77
fi
# Debian's emscripten, as scripts/web.sh runs it.
export NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1

rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
cmake --install "$LUMO_WEB_DIR" --prefix "$work/prefix" --component Development \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "the install failed"; }
[ ! -e "$work/prefix/include/lumojump/platform/display/window" ] ||
    fail "the window backend's headers were installed for pages"
cp -R "$source/examples/$game" "$work/$game"
# The emscripten toolchain finds packages only below its roots: the prefix is one.
timeout -k 5 600 emcmake cmake -S "$work/$game" -B "$work/out" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$work/prefix" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configure failed"; }
timeout -k 5 1200 cmake --build "$work/out" -j 2 >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "build failed"; }

cp "$script" "$work/play.txt" || fail "no script $script"
cp "$trace" "$work/play.jsonl" || fail "no stored trace $trace"
# The page's folder is wherever the game's CMakeLists put it: the one with GAME.js.
found=$(find "$work/out" -name "$game.js" -type f)
page=$(dirname "${found:-$work/out/none/x}")
[ -f "$page/index.html" ] || fail "the build made no page of $game"
printf '{"name": "%s", "page": "%s", "script": "%s", "trace": "%s"}\n' "$game" "$page" \
    "$work/play.txt" "$work/play.jsonl" >"$work/game.json"
echo "package-page: $game's page built in $page"

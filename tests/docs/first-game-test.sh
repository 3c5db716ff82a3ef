#!/bin/sh
# The first game page (docs/first-game.md) as a reader follows it: its files taken from the page's
# code blocks, built against a staged install of the Development component with lumo_add_game,
# run headless, its trace kept and its ctest test passing against it. The image comes from the
# example's painter (the page leaves the painting to the reader).
# usage: first-game-test.sh BUILD_DIR SOURCE_DIR IMAGE_PAINTER
set -eu
build=$1
source=$2
painter=$3
stage=$(mktemp -d "${TMPDIR:-/tmp}/lumofirst-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "first-game-test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$stage/prefix" --component Development >/dev/null ||
    fail "the Development component does not install"
mkdir "$stage/dot"
# Each fenced block to the file it is: a C++ block by its first line's comment, the others by
# how they start.
awk -v dir="$stage/dot" '
    /^```/ {
        if (inside) { close(out); inside = 0; next }
        inside = 1; out = ""; next
    }
    inside && out == "" {
        if ($0 ~ /^\/\/ [A-Za-z]+\.(h|cpp)$/) out = dir "/" substr($0, 4)
        else if ($0 ~ /^inherited DotForm/) out = dir "/DotForm.dfm"
        else if ($0 ~ /^cmake_minimum_required/) out = dir "/CMakeLists.txt"
        else if ($0 ~ /^idle /) out = dir "/run.txt"
        else if ($0 ~ /^execute_process/) out = dir "/trace.cmake"
        else out = "/dev/null"
    }
    inside { print > out }
' "$source/docs/first-game.md"
for file in DotForm.h DotForm.cpp DotForm.dfm main.cpp CMakeLists.txt run.txt trace.cmake; do
    [ -s "$stage/dot/$file" ] || fail "the page gives no $file"
done
"$painter" "$stage/dot/dot.bmp" || fail "the painter failed"

flags=""
if grep -q '^LUMO_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined"
fi
cmake -S "$stage/dot" -B "$stage/out" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "the page's CMakeLists.txt does not configure"; }
cmake --build "$stage/out" >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "the page's game does not build"; }
"$stage/out/dot" --headless --script "$stage/dot/run.txt" --trace "$stage/dot/run.jsonl" ||
    fail "the page's game does not run its script"
# Right moves the dot right, Left back: the trace says so.
grep -q '"vx":13107,' "$stage/dot/run.jsonl" || fail "Right did not move the dot"
grep -q '"vx":-13107,' "$stage/dot/run.jsonl" || fail "Left did not move the dot back"
(cd "$stage/out" && ctest --output-on-failure >"$stage/log" 2>&1) ||
    { cat "$stage/log" >&2; fail "the page's trace test fails on the trace it wrote"; }
echo "first-game-test: ok"

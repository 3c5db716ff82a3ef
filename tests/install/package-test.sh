#!/bin/sh
# The frame host as a package: installed into a staging prefix, the example's sources alone in a
# fresh folder build against it through find_package(Lumojump) and run headless; nothing of the
# game is installed with it, and none of the platform's test hooks (HOOK_HEADERS, as
# cmake/Package.cmake lists them).
# usage: package-test.sh BUILD_DIR SOURCE_DIR [HOOK_HEADERS]
set -eu
build=$1
source=$2
hooks=${3:-}
stage=$(mktemp -d "${TMPDIR:-/tmp}/lumopackage-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "package-test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$stage/prefix" >/dev/null
[ -f "$stage/prefix/include/lumojump/host/Lumoform.h" ] || fail "host/Lumoform.h not installed"
[ -f "$stage/prefix/include/lumojump/runner/Game.h" ] || fail "runner/Game.h not installed"
# The runner's command line stays its own: a game learns what a run is from TRunContext.
[ ! -e "$stage/prefix/include/lumojump/runner/CommandLine.h" ] ||
    fail "runner/CommandLine.h was installed"
# The reference comes with the headers where doxygen made it, with the guide as its main page.
if grep -q '^LUMO_DOXYGEN:FILEPATH=/' "$build/CMakeCache.txt"; then
    reference="$stage/prefix/share/doc/lumojump-dev/html"
    [ -f "$reference/index.html" ] || fail "the API reference was not installed"
    grep -q 'Writing a game on the frame host' "$reference/index.html" ||
        fail "the reference's main page is not the guide"
fi
[ ! -e "$stage/prefix/include/lumojump/game" ] || fail "the game's headers were installed"
! ls "$stage/prefix/lib"*/liblumo_game.a >/dev/null 2>&1 || fail "the game's library was installed"
# Public headers include only public headers and the standard library: no SDL, no Xlib.
headers="$stage/prefix/include/lumojump"
missing=$(cd "$headers" && grep -rhoE '#include "[^"]+"' . | sed 's/^#include "//; s/"$//' |
    sort -u | while read -r f; do [ -f "$f" ] || echo "$f"; done)
[ -z "$missing" ] || fail "installed headers include headers that are not installed: $missing"
! grep -rqE '#include <(SDL|X11/)' "$headers" || fail "an installed header includes SDL or Xlib"
# No test hook: neither a header of Lumojump::testing nor a hook declared in another header.
for hook in $hooks; do
    [ ! -e "$headers/$hook" ] || fail "the test hooks of $hook were installed"
done
marked=$(grep -rlE 'ForTest|namespace (ddfaults|windowtest)' "$headers" || true)
[ -z "$marked" ] || fail "installed headers declare test hooks: $marked"
# Nor a member a header documents as being there for tests: a game sees what a game uses.
marked=$(grep -rliE 'for (traces and )?tests|test hooks?' "$headers" || true)
[ -z "$marked" ] || fail "installed headers document members for tests: $marked"

cp -R "$source/examples/bounce" "$stage/bounce"
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# Libraries built with the sanitizers need them in the program that links them too.
flags=""
if grep -q '^LUMO_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined"
fi
cmake -S "$stage/bounce" -B "$stage/out" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    $launcher >"$stage/configure.log" 2>&1 || { cat "$stage/configure.log" >&2; fail "configure failed"; }
cmake --build "$stage/out" >"$stage/build.log" 2>&1 || { cat "$stage/build.log" >&2; fail "build failed"; }
sh "$source/tests/examples/bounce-test.sh" "$stage/out/bounce" || fail "the outside build misbehaves"
# The runner comes with the package: the outside build records into its data folder, and the
# recording replays to the same trace.
printf 'idle 20\nkey space\nidle 20\n' >"$stage/run.txt"
"$stage/out/bounce" --headless --script "$stage/run.txt" --record "$stage/rec.txt" \
    --data-dir "$stage/data" --trace "$stage/live.jsonl" || fail "the outside build cannot record"
[ -d "$stage/data" ] || fail "the outside build made no data folder"
"$stage/out/bounce" --headless --script "$stage/rec.txt" --trace "$stage/replay.jsonl" ||
    fail "the outside build cannot replay its recording"
cmp -s "$stage/live.jsonl" "$stage/replay.jsonl" || fail "the recording replays to another trace"

# Lumojump::host alone brings everything the host needs: a form made on the in-memory display.
mkdir "$stage/hostonly"
cat >"$stage/hostonly/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(hostonly LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Lumojump REQUIRED)
add_executable(hostonly main.cpp)
target_link_libraries(hostonly PRIVATE Lumojump::host)
CMAKE
cat >"$stage/hostonly/main.cpp" <<'CPP'
#include "host/Lumoform.h"
#include "platform/forms/Application.h"

using namespace lumo;

int main() {
    return RunMain([] {
        Application->Initialize();
        TLumoform* form = nullptr;
        Application->CreateForm(form);
    });
}
CPP
cmake -S "$stage/hostonly" -B "$stage/hostonly-out" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    $launcher >"$stage/configure.log" 2>&1 || { cat "$stage/configure.log" >&2; fail "configure failed (host only)"; }
cmake --build "$stage/hostonly-out" >"$stage/build.log" 2>&1 || { cat "$stage/build.log" >&2; fail "a program on Lumojump::host alone does not build"; }
"$stage/hostonly-out/hostonly" || fail "a program on Lumojump::host alone fails"
echo "package-test: ok"

#!/bin/sh
# The game-name check of scripts/check-tree.sh (the rows of HACKING.md): quiet on a tree whose
# layers below the game name none, one line for each line or file there that names it (in any
# case, in code, comments and CMake lists), nothing for the game's own folders, and no pass for a
# tree it cannot read. The project's own tree passes.
# usage: check-game-names-test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lumonames-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-game-names-test: $*" >&2
    exit 1
}

mkdir -p "$work/scripts" "$work/platform/rtl" "$work/host" "$work/sprite" "$work/ddraw" \
    "$work/runner" "$work/game" "$work/app" "$work/docs/tools" "$work/tools"
cp "$source/scripts/check-tree.sh" "$work/scripts/"
cp "$source/HACKING.md" "$work/"
printf '// The facts name the program.\nint Frames = 0;\n' >"$work/platform/rtl/Clean.cpp"
printf 'lumo_library(lumo_sprite SOURCES Sprite.cpp)\n' >"$work/sprite/CMakeLists.txt"
# The game and its main may name themselves.
printf 'const char* kName = "lumojump";\n' >"$work/game/Form1.cpp"
printf 'facts.Name = "lumojump";\n' >"$work/app/main.cpp"
out=$(sh "$work/scripts/check-tree.sh" game-names 2>&1) || fail "a clean tree fails: $out"
[ -z "$out" ] || fail "a clean tree is not quiet: $out"

printf '// Lumojump keeps its best here.\nint Best = 0;\n' >"$work/host/Best.h"
printf 'set(DATA "share/LUMOJUMP")\n' >>"$work/sprite/CMakeLists.txt"
printf 'x' >"$work/ddraw/lumojump-icon.bmp"
printf 'const char* kUsage = "Usage: lumojump";\n' >"$work/runner/Help.cpp"
status=0
out=$(sh "$work/scripts/check-tree.sh" game-names 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "planted names give exit code $status, not 1: $out"
want="check-game-names: host/Best.h:1:// Lumojump keeps its best here.
check-game-names: sprite/CMakeLists.txt:2:set(DATA \"share/LUMOJUMP\")
check-game-names: runner/Help.cpp:1:const char* kUsage = \"Usage: lumojump\";
check-game-names: a file named after the game: ddraw/lumojump-icon.bmp"
sorted=$(printf '%s\n' "$out" | sort)
[ "$sorted" = "$(printf '%s\n' "$want" | sort)" ] || fail "planted names gave
$out
instead of
$want"

# A layer it cannot read is no clean layer.
rm -rf "$work/ddraw"
status=0
out=$(sh "$work/scripts/check-tree.sh" game-names 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "a missing layer gives exit code $status, not 2: $out"

out=$(sh "$source/scripts/check-tree.sh" game-names 2>&1) ||
    fail "the project's layers name the game:
$out"
echo "check-game-names-test: ok"

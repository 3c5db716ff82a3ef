#!/bin/sh
# lumo_add_game refuses what would make a broken game, at configure time, naming the argument:
# each call of the table is configured in a project of its own and must fail with its message.
# usage: add-game-args-test.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lumoaddgame-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
status=0
# call | the message it must give
while IFS='|' read -r call message; do
    [ -n "$call" ] || continue
    dir="$work/$(printf '%s' "$call" | cksum | cut -d' ' -f1)"
    mkdir -p "$dir"
    cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(t VERSION 1.0 LANGUAGES NONE)
include("$source/cmake/game/AddGame.cmake")
$call
CMAKE
    out=$(cmake -S "$dir" -B "$dir/out" 2>&1)
    code=$?
    if [ "$code" = 0 ] || ! printf '%s' "$out" | tr '\n' ' ' | grep -q -F -- "$message"; then
        echo "add-game-args-test: $call: exit $code, wanted \"$message\" in:" >&2
        printf '%s\n' "$out" >&2
        status=1
    fi
done <<'TABLE'
lumo_add_game(Game SOURCES main.cpp)|a game's name is lower-case letters
lumo_add_game(../x SOURCES main.cpp)|a game's name is lower-case letters
lumo_add_game(game)|SOURCES names no file
lumo_add_game(game TITEL x SOURCES main.cpp)|unknown arguments TITEL
lumo_add_game(game SOURCES main.cpp APP_ID game)|APP_ID game is not a reverse-DNS id
lumo_add_game(game SOURCES main.cpp VERSION 1.0-beta)|VERSION "1.0-beta" is not x.y.z
lumo_add_game(game SOURCES main.cpp RELEASE_DATE 18.12.2026)|RELEASE_DATE is YYYY-MM-DD
lumo_add_game(game SOURCES main.cpp TITLE "a <b>")|no quotes, backslashes, <, > or &
lumo_add_game(game SOURCES main.cpp SUMMARY "say \"hi\"")|no quotes, backslashes, <, > or &
lumo_add_game(game SOURCES main.cpp MAINTAINER nobody)|MAINTAINER is "Name <address>"
TABLE
[ "$status" = 0 ] && echo "add-game-args-test: ok"
exit "$status"

#!/bin/sh
# The layers below the game name no game: a program's name, title and folders come from its facts
# (platform/rtl/Program.h). Refuses every line under platform/, host/, sprite/, ddraw/ and runner/ that
# names the game, in code, comments and CMake lists alike, and every file named after it, with one
# line each; exit 1 when there is any.
set -eu
cd "$(dirname "$0")/.."
name=lumojump
folders="platform host sprite ddraw runner"
# grep's 1 is "nothing found"; 2 is a folder it could not read, which must not pass for clean.
status=0
# shellcheck disable=SC2086
hits=$(grep -rniI -e "$name" -- $folders) || status=$?
if [ "$status" -gt 1 ]; then
    echo "check-game-names: cannot read $folders" >&2
    exit 2
fi
# shellcheck disable=SC2086
files=$(find $folders -iname "*$name*")
if [ -n "$hits$files" ]; then
    [ -z "$hits" ] || printf '%s\n' "$hits" | sed 's/^/check-game-names: /'
    [ -z "$files" ] || printf '%s\n' "$files" | sed 's/^/check-game-names: a file named after the game: /'
    exit 1
fi

#!/bin/sh
# Set-up, build and start the game; arguments go to the game (see build/lumojump --help).
set -eu
cd "$(dirname "$0")/.."
sh scripts/build.sh
exec build/lumojump "$@"

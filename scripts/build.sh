#!/bin/sh
# Set-up, configure and build into build/ (or the folder given as LUMO_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${LUMO_BUILD_TYPE:-RelWithDebInfo}" \
    ${LUMO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR"

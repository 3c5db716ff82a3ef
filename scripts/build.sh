#!/bin/sh
# Set-up, configure and build. LUMO_PRESET names the configure preset of CMakePresets.json
# (native, the default, or san), whose folder is build/ or build-PRESET/ unless LUMO_BUILD_DIR
# names another; LUMO_BUILD_TYPE and LUMO_CMAKE_ARGS override the preset's build type and add
# options.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
PRESET="${LUMO_PRESET:-native}"
if [ "$PRESET" = native ]; then DEFAULT_DIR=build; else DEFAULT_DIR="build-$PRESET"; fi
BUILD_DIR="${LUMO_BUILD_DIR:-$DEFAULT_DIR}"
# shellcheck disable=SC2086 # LUMO_CMAKE_ARGS is a list of options, split at blanks
cmake --preset "$PRESET" -B "$BUILD_DIR" ${LUMO_BUILD_TYPE:+"-DCMAKE_BUILD_TYPE=$LUMO_BUILD_TYPE"} \
    ${LUMO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR"

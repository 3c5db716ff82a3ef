#!/bin/sh
# Set-up, build and run every test; ends on ctest's summary line.
set -eu
cd "$(dirname "$0")/.."
sh scripts/build.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
cd "$BUILD_DIR"
exec ctest --output-on-failure -j2

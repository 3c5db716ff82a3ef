#!/bin/sh
# Set-up, build and run every test; ends on ctest's summary line.
set -eu
cd "$(dirname "$0")/.."
# The window tests run the game on a private X server under real window managers.
LUMO_EXTRA_PACKAGES="${LUMO_EXTRA_PACKAGES:-} xvfb openbox metacity" sh scripts/build.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
cd "$BUILD_DIR"
exec ctest --output-on-failure -j2

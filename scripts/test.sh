#!/bin/sh
# Set-up, build and run every test; ends on ctest's summary line. The browser build
# (scripts/web.sh) and its tests in headless Chromium come along unless LUMO_SKIP_WEB=1.
set -eu
cd "$(dirname "$0")/.."
# The window tests run the game on a private X server under real window managers; doxygen builds
# the API reference that api_reference checks.
LUMO_EXTRA_PACKAGES="${LUMO_EXTRA_PACKAGES:-} xvfb openbox metacity doxygen" sh scripts/build.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
if [ "${LUMO_SKIP_WEB:-}" = 1 ]; then
    cd "$BUILD_DIR"
    exec ctest --output-on-failure -j2 -LE web
fi
sh scripts/setup.sh --web-tests
sh scripts/web.sh >/dev/null
export LUMO_WEB_REQUIRED=1
cd "$BUILD_DIR"
exec ctest --output-on-failure -j2

#!/bin/sh
# Set-up, build and run every test; ends on ctest's summary line. The browser build
# (scripts/web.sh) and its tests in headless Chromium come along unless LUMO_SKIP_WEB=1.
set -eu
cd "$(dirname "$0")/.."
# The folder of scripts/build.sh, named for it and for scripts/web.sh, whose pictures come from it.
PRESET="${LUMO_PRESET:-native}"
if [ "$PRESET" = native ]; then DEFAULT_DIR=build; else DEFAULT_DIR="build-$PRESET"; fi
BUILD_DIR="${LUMO_BUILD_DIR:-$DEFAULT_DIR}"
export LUMO_BUILD_DIR="$BUILD_DIR"
# The window tests run the game on a private X server under real window managers, and on a
# private headless sway with no XWayland (grim takes its pictures, wtype types, foot takes the
# focus); doxygen builds the API reference that api_reference checks.
LUMO_EXTRA_PACKAGES="${LUMO_EXTRA_PACKAGES:-} xvfb openbox metacity sway grim wtype foot doxygen" \
    sh scripts/build.sh
# Missing Wayland tools fail the Wayland tests instead of skipping them.
export LUMO_WAYLAND_REQUIRED=1
LABELS=""
if [ "${LUMO_SKIP_WEB:-}" = 1 ]; then
    LABELS="-LE web"
else
    sh scripts/setup.sh --web-tests
    sh scripts/web.sh >/dev/null
    export LUMO_WEB_REQUIRED=1
fi
# The suite runs with its home and data folders in an empty folder of its own; whatever is left
# there afterwards was written by a test that did not give its programs folders of their own
# (tests/support/PrivateHome.cpp, private-home.sh), which would have written into the files of the
# user who runs the tests. That fails the run.
GUARD=$(mktemp -d "${TMPDIR:-/tmp}/lumo-test-home-XXXXXX")
trap 'rm -rf "$GUARD"' EXIT
status=0
(
    cd "$BUILD_DIR"
    export HOME="$GUARD"
    export XDG_DATA_HOME="$GUARD/.local/share" XDG_CONFIG_HOME="$GUARD/.config"
    export XDG_CACHE_HOME="$GUARD/.cache" XDG_STATE_HOME="$GUARD/.local/state"
    # shellcheck disable=SC2086 # LABELS is empty or two words
    ctest --output-on-failure -j2 $LABELS
) || status=$?
left=$(cd "$GUARD" && find . -mindepth 1 | sort | head -n 20)
if [ -n "$left" ]; then
    echo "test: error: the tests wrote into the home folder of the user who runs them:" >&2
    echo "$left" | sed 's/^\./  ~/' >&2
    [ "$status" != 0 ] || status=1
fi
exit "$status"

#!/bin/sh
# Installs the Debian packages the project needs. Quick and silent when they are all present:
# apt-get update runs only when something is missing.
set -eu
cd "$(dirname "$0")/.."
PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev \
libx11-dev libfreetype-dev fonts-liberation2 libpng-dev help2man dpkg-dev file desktop-file-utils \
appstream"
# --web: also what the browser build needs (emscripten; dpkg-dev for FreeType's source package;
# fonttools cuts the page's font, brotli compresses the page).
# --web-tests: that, and what the browser tests need (chromium, firefox-esr, npm and the npm
# packages pinned in package-lock.json).
WEB=""
for arg in "$@"; do
    case "$arg" in
        --web) if [ -z "$WEB" ]; then WEB=build; fi ;;
        --web-tests) WEB=tests ;;
        *) echo "setup: unknown option $arg" >&2; exit 2 ;;
    esac
done
if [ -n "$WEB" ]; then
    PACKAGES="$PACKAGES emscripten dpkg-dev xz-utils fonttools brotli"
fi
if [ "$WEB" = tests ]; then
    PACKAGES="$PACKAGES chromium firefox-esr"
    # Node's own packages (as from nodesource) bring npm along; Debian's node needs its npm.
    command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
fi
if [ "${LUMO_EXTRA_PACKAGES:-}" != "" ]; then
    PACKAGES="$PACKAGES $LUMO_EXTRA_PACKAGES"
fi
missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done
if [ -n "$missing" ]; then
    echo "setup: installing$missing" >&2
    SUDO=""
    if [ "$(id -u)" != 0 ]; then
        SUDO="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086 # one argument for each missing package
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# The npm packages, exactly as locked; again only when the lock changed since the last install.
if [ "$WEB" = tests ] && ! cmp -s package-lock.json node_modules/.lumojump-lock 2>/dev/null; then
    echo "setup: installing the npm packages" >&2
    npm ci --no-audit --no-fund --loglevel=error >/dev/null
    cp package-lock.json node_modules/.lumojump-lock
fi

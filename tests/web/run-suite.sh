#!/bin/sh
# Runs one browser suite with node's test runner; skips (77) when the web build, node or the npm
# packages are missing, unless LUMO_WEB_REQUIRED is set.
set -u
suite="$1"
here=$(dirname "$0")
missing=""
[ -n "${LUMO_NODE:-}" ] && [ -x "${LUMO_NODE:-}" ] || missing="node"
[ -f "${LUMO_WEB_DIR:-}/page/lumojump.js" ] || missing="$missing the web build (sh scripts/web.sh)"
[ -d "$here/../../node_modules/puppeteer-core" ] || missing="$missing the npm packages (npm ci)"
if [ -n "$missing" ]; then
    echo "web tests: missing$missing"
    [ -n "${LUMO_WEB_REQUIRED:-}" ] && exit 1
    exit 77
fi
exec "$LUMO_NODE" --test "$suite"

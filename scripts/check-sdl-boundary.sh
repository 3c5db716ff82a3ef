#!/bin/sh
# SDL stays behind the platform layer: only platform/, bench/ and fuzz/ may include it.
set -eu
cd "$(dirname "$0")/.."
bad=$(grep -rlE '#[[:space:]]*include[[:space:]]*[<"]SDL' --include='*.h' --include='*.cpp' \
    app sprite host ddraw game tests 2>/dev/null || true)
if [ -n "$bad" ]; then
    echo "SDL included outside platform/:" >&2
    echo "$bad" >&2
    exit 1
fi

#!/bin/sh
# SDL stays behind the platform layer: only platform/ includes it, and bench/ and fuzz/ where they
# measure SDL itself. Every other C and C++ file of the tree is looked at, a new folder's too.
set -eu
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp')
else
    files=$(find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
        -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print |
        sed 's|^\./||')
fi
bad=$(printf '%s\n' "$files" | grep -vE '^(platform|bench|fuzz)/' | while IFS= read -r f; do
    [ -f "$f" ] && grep -qE '#[[:space:]]*include[[:space:]]*[<"]SDL' "$f" && echo "$f"
done || true)
if [ -n "$bad" ]; then
    echo "SDL included outside platform/, bench/ and fuzz/:" >&2
    echo "$bad" >&2
    exit 1
fi

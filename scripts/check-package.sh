#!/bin/sh
# The Debian package as a player gets it: made by cpack from the build in BUILD_DIR (default
# build/), installed with apt-get, the installed game started headless from another folder, then
# removed again; afterwards none of its files may remain.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi
rm -f "$BUILD_DIR"/lumojump_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/lumojump_*.deb)
files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "$(realpath "$deb")" >/dev/null
status=0
if ! (cd / && lumojump --headless --frames 30 --trace - | tail -1 | grep -q '"frame":30,'); then
    echo "check-package: the installed game did not run" >&2
    status=1
fi
$SUDO apt-get remove -y -qq lumojump >/dev/null
for f in $files; do
    if [ -e "$f" ]; then
        echo "check-package: $f is left after removal" >&2
        status=1
    fi
done
[ "$status" = 0 ] || exit 1
echo "check-package: $(basename "$deb") installs, runs and is removed"

#!/bin/sh
# The Debian package as a player gets it: made by cpack from the build in BUILD_DIR (default
# build/), judged by lintian (no error, no warning), installed with apt-get, the installed game
# started headless from another folder the way a user's desktop entry starts it, then removed
# again; afterwards none of its files may remain.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi
LUMO_EXTRA_PACKAGES=lintian sh scripts/setup.sh
rm -f "$BUILD_DIR"/lumojump_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/lumojump_*.deb)
files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
status=0
# Informational tags may stay (lintian -I lists them).
if ! lintian --fail-on error,warning "$deb"; then
    echo "check-package: lintian reports errors or warnings" >&2
    status=1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get install -y -qq "$(realpath "$deb")" >/dev/null
# The desktop entry's command, with the PATH a user logs in with, as the menu starts it.
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
[ -n "$user_path" ] || { echo "check-package: no ENV_PATH in /etc/login.defs" >&2; exit 1; }
desktop=$(printf '%s\n' "$files" | grep '^/usr/share/applications/.*\.desktop$')
command=$(sed -n 's/^Exec=//p' "$desktop")
# shellcheck disable=SC2086 # the desktop entry's command is a program and its arguments
if ! (cd / && PATH="$user_path" $command --headless --frames 30 --trace - | tail -1 |
    grep -q '"frame":30,'); then
    echo "check-package: the desktop entry's command ($command) did not run the game" >&2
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
echo "check-package: $(basename "$deb") passes lintian, installs, runs and is removed"

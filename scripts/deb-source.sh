#!/bin/sh
# sh scripts/deb-source.sh PACKAGE FOLDER: unpacks Debian's source package PACKAGE (the version
# and patches of the library this machine has) into FOLDER and prints the unpacked folder. Adds
# deb-src entries for the archive apt already uses when apt-get source has none.
set -eu
package="$1"
dest="$2"
SUDO=""
[ "$(id -u)" != 0 ] && SUDO="sudo"
mkdir -p "$dest"
if ! (cd "$dest" && apt-get source --print-uris "$package" >/dev/null 2>&1); then
    echo "deb-source: adding deb-src entries for the archive apt already uses" >&2
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q '^Types:.*deb' "$f" || continue
        case "$f" in *lumojump-src.sources) continue ;; esac
        sed -n '/^Types:/,$p' "$f" | sed 's/^Types:.*/Types: deb-src/'
        echo
    done >"/tmp/lumojump-src.sources.$$"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"/tmp/lumojump-src.list.$$"
        [ -s "/tmp/lumojump-src.list.$$" ] &&
            $SUDO cp "/tmp/lumojump-src.list.$$" /etc/apt/sources.list.d/lumojump-src.list
        rm -f "/tmp/lumojump-src.list.$$"
    fi
    if [ -s "/tmp/lumojump-src.sources.$$" ]; then
        $SUDO cp "/tmp/lumojump-src.sources.$$" /etc/apt/sources.list.d/lumojump-src.sources
    fi
    rm -f "/tmp/lumojump-src.sources.$$"
    $SUDO apt-get update -qq
fi
# The newest source first; where a mirror lacks it (the security archive keeps no sources on
# some), an older version of the same package that the archive still holds.
versions=$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
    sort -r -V | sed "s/^/$package=/")
for candidate in "$package" $versions; do
    # The unpacked folder is named after the source package, whose name may differ from PACKAGE:
    # take the one folder there is.
    if (cd "$dest" && find . -mindepth 1 -maxdepth 1 -exec rm -rf {} + &&
        apt-get source -qq "$candidate" >/dev/null 2>&1); then
        find "$dest" -mindepth 1 -maxdepth 1 -type d | head -n 1
        exit 0
    fi
done
echo "deb-source: apt-get source $package failed" >&2
exit 1

#!/bin/sh
# Installs the Debian packages the project needs. Quick and silent when they are all present:
# apt-get update runs only when something is missing.
set -eu
PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev \
libx11-dev libfreetype-dev fonts-liberation2 libpng-dev help2man dpkg-dev file desktop-file-utils \
appstream"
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
[ -z "$missing" ] && exit 0
echo "setup: installing$missing" >&2
SUDO=""
if [ "$(id -u)" != 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null

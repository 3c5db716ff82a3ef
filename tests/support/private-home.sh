#!/bin/sh
# Runs a test's command (the arguments) with a home and data folders of its own, as every test
# program gets them (PrivateHome.cpp): nothing it starts writes into the files of the user who
# runs the tests. The folder goes when the command ends; its exit code is the command's.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/lumohome-XXXXXX") || {
    echo "test: error: cannot make a private home folder" >&2
    exit 1
}
trap 'rm -rf "$home"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
"$@"
exit $?

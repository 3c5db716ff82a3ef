#!/bin/sh
# help2man's view of a program on the runner (the first argument; the rest are help2man's): its
# --version as it is, and its --help with the parts after the files under headings of their own.
# help2man starts a section at a line "*Name*"; without one, the controllers, the script and the
# exit codes would all fall under FILES.
set -eu
program="$1"
shift
[ "${1:-}" = "--help" ] || exec "$program" "$@"
"$program" --help | sed \
    -e 's/^Game controllers[ :(]/*Game controllers*\n&/' \
    -e 's/^Script[ :(]/*Script*\n&/' \
    -e 's/^Exit codes:/*Exit status*\n&/'

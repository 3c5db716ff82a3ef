#!/bin/sh
# sh scripts/soak.sh N: runs the window, desktop and browser suites N times while a parallel build
# of the project runs beside them (the load a CI machine has), then lists every failure with its
# run and ends non-zero if there was one. Every ctest run has a time limit: a hang is a failure.
# Builds into build/ (or LUMO_BUILD_DIR) first; without the browser build (scripts/web.sh) the
# browser suites are left out, unless LUMO_WEB_REQUIRED=1, which builds it.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS="${1:-}"
case "$RUNS" in
    '' | *[!0-9]* | 0)
        echo "usage: sh scripts/soak.sh N   (N runs, N > 0)" >&2
        exit 2
        ;;
esac
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
LUMO_EXTRA_PACKAGES="${LUMO_EXTRA_PACKAGES:-} xvfb openbox metacity" sh scripts/build.sh

# The browser suites need the web build, node and the npm packages (tests/web/run-suite.sh).
WEB_DIR=$(sed -n 's/^LUMO_WEB_DIR:PATH=//p' "$BUILD_DIR/CMakeCache.txt")
web=yes
if [ ! -f "$WEB_DIR/page/lumojump.js" ] || [ ! -d node_modules/puppeteer-core ]; then
    if [ "${LUMO_WEB_REQUIRED:-}" = 1 ]; then
        sh scripts/setup.sh --web-tests
        sh scripts/web.sh >/dev/null
    else
        echo "soak: no browser build in $WEB_DIR (sh scripts/setup.sh --web-tests; sh scripts/web.sh):" \
            "the browser suites are left out" >&2
        web=no
    fi
fi
if [ "$web" = yes ]; then
    export LUMO_WEB_REQUIRED=1 # from here on a missing piece is a failure, not a skip
fi

# The tests of the window backend's programs (tests/window: the backend, under window managers,
# the game on a desktop, game controllers), the user-file programs that start Xvfb, and the
# browser suites, by number: ctest -I takes a list of them.
numbers=$(ctest --test-dir "$BUILD_DIR" -N -V | awk '
    /: Test command: / {
        split($0, parts, ": Test command: ")
        split(parts[2], words, " ")
        n = parts[1] + 0
        if (words[1] ~ /\/tests\/window\/[^\/]*$/ ||
            words[1] ~ /\/tests\/userfiles\/userfiles_[a-z_]*(window|program)_tests$/)
            picked[n] = 1
    }
    END { for (n in picked) print n }')
if [ "$web" = yes ]; then
    numbers="$numbers
$(ctest --test-dir "$BUILD_DIR" -N -L web | sed -n 's/^ *Test *#\([0-9]*\):.*/\1/p')"
fi
list=$(printf '%s\n' "$numbers" | grep . | sort -n | tr '\n' ',' | sed 's/,$//')
if [ -z "$list" ]; then
    echo "soak: no window tests found in $BUILD_DIR" >&2
    exit 1
fi
count=$(printf '%s\n' "$list" | tr ',' '\n' | wc -l)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumo-soak-XXXXXX")
LOGS="$BUILD_DIR/soak"
rm -rf "$LOGS"
mkdir -p "$LOGS"
load=""
tests=""

# Stops a process group started with setsid: TERM, a few seconds, then KILL.
stop_group() {
    kill -TERM "-$1" 2>/dev/null || return 0
    i=0
    while kill -0 "-$1" 2>/dev/null && [ "$i" -lt 10 ]; do
        sleep 1
        i=$((i + 1))
    done
    kill -KILL "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    [ -z "$tests" ] || stop_group "$tests"
    [ -z "$load" ] || stop_group "$load"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The load: the project built from a fresh clone, two compilers at a time, over and over. In a
# session of its own, so that stopping it stops every compiler it started.
git clone -q "$ROOT" "$tmp/src"
# shellcheck disable=SC2016 # $1 is the inner shell's, the folder passed after its name
setsid sh -c '
    while :; do
        rm -rf "$1/b"
        cmake -S "$1/src" -B "$1/b" -G Ninja -DCMAKE_C_COMPILER_LAUNCHER= \
            -DCMAKE_CXX_COMPILER_LAUNCHER= >/dev/null 2>&1 || sleep 5
        cmake --build "$1/b" -j2 >/dev/null 2>&1 || sleep 5
    done' soak-load "$tmp" &
load=$!

echo "soak: $RUNS runs of $count tests (web: $web) beside a parallel build; logs in $LOGS"
failures=0
failed=""
run=1
while [ "$run" -le "$RUNS" ]; do
    log="$LOGS/run-$run.log"
    start=$(date +%s)
    # ctest bounds each test (--timeout, or the test's own TIMEOUT); timeout bounds ctest itself.
    setsid timeout -k 30 5400 ctest --test-dir "$BUILD_DIR" -I "0,0,0,$list" -j2 --timeout 300 \
        --output-on-failure >"$log" 2>&1 &
    tests=$!
    code=0
    wait "$tests" || code=$?
    tests=""
    took=$(($(date +%s) - start))
    names=$(sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$log")
    if [ "$code" != 0 ] && [ -z "$names" ]; then
        names="ctest itself (exit code $code; see $log)"
    fi
    n=0
    if [ -n "$names" ]; then
        n=$(printf '%s\n' "$names" | wc -l)
        failed="$failed$(printf '%s\n' "$names" | sed "s/^/run $run: /")
"
    fi
    failures=$((failures + n))
    echo "soak: run $run/$RUNS: $n failures, $took s"
    [ "$n" != 0 ] || rm -f "$log"
    run=$((run + 1))
done

if [ -n "$failed" ]; then
    echo "soak: failures (the logs of those runs are in $LOGS):"
    printf '%s' "$failed"
fi
echo "soak: $RUNS runs, $failures failures"
[ "$failures" = 0 ]

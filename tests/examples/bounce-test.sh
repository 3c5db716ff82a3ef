#!/bin/sh
# The bouncing-balls example, headless: every ball stays inside the screen, each one turns back
# at a limit within the run, the cells animate, and Space adds a ball.
# usage: bounce-test.sh BOUNCE_EXECUTABLE
set -eu
bounce=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lumobounce-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "bounce-test: $*" >&2
    exit 1
}

cat >"$work/run.txt" <<'SCRIPT'
idle 200
key space
idle 200
SCRIPT
"$bounce" --headless --script "$work/run.txt" --frames 400 --trace "$work/trace.jsonl" \
    --screenshot "$work/shot.bmp" || fail "the example did not run"
[ "$(wc -l <"$work/trace.jsonl")" -eq 400 ] || fail "not 400 frames in the trace"
[ -s "$work/shot.bmp" ] || fail "no screenshot"

# One line per ball and frame: frame, ball, x, y, vx, vy, cell.
awk '{
    match($0, /"frame":[0-9]+/); frame = substr($0, RSTART + 8, RLENGTH - 8)
    n = split($0, parts, /\{"x":/)
    for (i = 2; i <= n; ++i) {
        s = "{\"x\":" parts[i]
        match(s, /"x":-?[0-9]+/); x = substr(s, RSTART + 4, RLENGTH - 4)
        match(s, /"y":-?[0-9]+/); y = substr(s, RSTART + 4, RLENGTH - 4)
        match(s, /"vx":-?[0-9]+/); vx = substr(s, RSTART + 5, RLENGTH - 5)
        match(s, /"vy":-?[0-9]+/); vy = substr(s, RSTART + 5, RLENGTH - 5)
        match(s, /"cell":[0-9]+/); cell = substr(s, RSTART + 7, RLENGTH - 7)
        print frame, i - 1, x, y, vx, vy, cell
    }
}' "$work/trace.jsonl" >"$work/balls"

# Inside the screen: a 64x64 ball at 0..576 across and 0..416 down.
awk '$3 < 0 || $3 > 576 || $4 < 0 || $4 > 416 { print; bad = 1 } END { exit bad }' \
    "$work/balls" >"$work/outside" || fail "a ball left the screen: $(head -1 "$work/outside")"
# The three balls of the form definition each turn back across and down at least once.
for ball in 1 2 3; do
    for column in 5 6; do
        turns=$(awk -v b="$ball" -v c="$column" '$2 == b {
            if (seen && ($c < 0) != (last < 0)) ++turns; last = $c; seen = 1 }
            END { print turns + 0 }' "$work/balls")
        [ "$turns" -gt 0 ] || fail "ball $ball never turned back (column $column)"
    done
    cells=$(awk -v b="$ball" '$2 == b { print $7 }' "$work/balls" | sort -u | wc -l)
    [ "$cells" -gt 1 ] || fail "ball $ball shows one cell only"
done
# Space in frame 201 adds the fourth ball.
first=$(awk '$2 == 4 { print $1; exit }' "$work/balls")
[ "$first" = 201 ] || [ "$first" = 202 ] || fail "the fourth ball came in frame '$first'"
echo "bounce-test: ok"

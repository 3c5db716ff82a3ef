#!/bin/sh
# sh window-test.sh WINE-RUN GAME OUT: the Windows game in a window under Wine, on a private
# Xvfb server with openbox: it shows its picture, jumps on Space, saves an F8 screenshot into its
# data folder and ends with exit code 0 on Esc. Every wait is bounded.
set -u
WINE_RUN="$1"
GAME="$2"
OUT="$3"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
rm -rf "$OUT"
mkdir -p "$OUT"

# wait_for SECONDS COMMAND...: polls COMMAND every 0.2 s until it succeeds.
wait_for() {
    limit=$(($1 * 5))
    shift
    while [ "$limit" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
        limit=$((limit - 1))
    done
    return 1
}

display=""
for n in 91 92 93 94 95 96 97 98 99; do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "FAIL: no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
xvfb=$!
game=""
# shellcheck disable=SC2317 # run by the trap below, which shellcheck does not follow
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    "$WINE_RUN" --stop-server
    # The other tests go on with a server of their own again.
    "$WINE_RUN" --start-server
}
trap cleanup EXIT
export DISPLAY="$display"
wait_for 10 xdpyinfo || wait_for 10 test -e "/tmp/.X11-unix/X${display#:}" ||
    { echo "FAIL: Xvfb did not start"; exit 1; }
openbox >"$OUT/openbox.log" 2>&1 &
wm=$!
sleep 1

# A Wine server started by a program without a display (any other test) would give the game no
# window: this test runs alone (RUN_SERIAL) and starts one of its own.
"$WINE_RUN" --stop-server
"$WINE_RUN" "$GAME" --windowed --scale 1 --trace "$OUT/trace.jsonl" --data-dir "$OUT/data" \
    >"$OUT/game.stdout" 2>"$OUT/game.stderr" &
game=$!
# Wine's first window in a new server takes a few seconds; frames flow once it is shown.
wait_for 90 grep -q '"standing":[1-9]' "$OUT/trace.jsonl" ||
    fail "the game drew no frame with the figure standing within 90 s"
window=$(xdotool search --onlyvisible --name lumojump 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no visible window named lumojump"

# The picture: more than a tenth of the screen is not black.
import -display "$display" -window root "$OUT/screen.ppm" 2>/dev/null ||
    fail "cannot read the screen"
python3 - "$OUT/screen.ppm" <<'PY' || fail "the screen is black: no picture"
import sys
data = open(sys.argv[1], "rb").read()
# P6 header: magic, width, height, maximum, then RGB bytes.
parts = data.split(maxsplit=4)
pixels = parts[4]
lit = sum(1 for i in range(0, len(pixels), 3) if pixels[i] | pixels[i + 1] | pixels[i + 2])
sys.exit(0 if lit * 10 > len(pixels) // 3 else 1)
PY

[ -n "$window" ] && xdotool windowactivate --sync "$window" >/dev/null 2>&1
before=$(wc -l <"$OUT/trace.jsonl")
xdotool key space
# A jump: after the key, a frame with the figure in the air again.
wait_for 20 sh -c "tail -n +$before '$OUT/trace.jsonl' | grep -q '\"standing\":0'" ||
    fail "Space did not make the figure jump"
xdotool key F8
wait_for 20 sh -c "ls '$OUT/data/screenshots/'*.png" || fail "F8 saved no screenshot"
# The path it prints is written as Windows writes paths: backslashes only.
wait_for 10 grep -q 'screenshots' "$OUT/game.stdout" || fail "F8 printed no path"
case "$(grep -a 'screenshots' "$OUT/game.stdout" | head -n 1)" in
*/*) fail "the screenshot's path mixes separators: $(head -n 1 "$OUT/game.stdout")" ;;
esac
xdotool key Escape
# The game ends by itself on Esc; a game still running after 30 s is a failure.
ended=1
for _ in $(seq 150); do
    kill -0 "$game" 2>/dev/null || { ended=0; break; }
    sleep 0.2
done
if [ "$ended" = 0 ]; then
    wait "$game"
    code=$?
    game=""
    [ "$code" = 0 ] || fail "the game ended with $code after Esc"
else
    fail "the game did not end within 30 s of Esc"
fi
[ "$failed" = 0 ] && echo "ok: the Windows game in a window under Wine"
[ "$failed" = 0 ] || { echo "--- game's standard error:"; cat "$OUT/game.stderr"; }
exit "$failed"

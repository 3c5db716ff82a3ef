#!/bin/sh
# sh game-test.sh WINE-RUN ZIP BOUNCE DEMO-DIR OUT [NATIVE-GAME [OBJDUMP]]: the Windows game as a
# player gets it, unpacked from its zip, run under Wine (WINE-RUN bounds every run in time):
# - the .exe carries its icon and version as resources (OBJDUMP, the toolchain's, reads them),
#   and is stripped;
# - every demo script gives its stored trace byte for byte, through a file and through standard
#   output (binary there: a text mode would end each line in "\r\n");
# - its screenshot equals the native game's of the same script, byte for byte (NATIVE-GAME);
# - the best score is kept in a data folder whose name is not ASCII, raised twice in a row (the
#   second time replacing the file) and never lowered;
# - the example on the frame host runs headless.
set -u
WINE_RUN="$1"
ZIP="$2"
BOUNCE="$3"
DEMOS="$4"
OUT="$5"
NATIVE="${6:-}"
OBJDUMP="${7:-}"
# Wine turns the arguments into UTF-16 after the locale's character set.
export LC_ALL=C.UTF-8
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

rm -rf "$OUT"
# Unpacked where a player named Zoë would: the images beside the game are found through a folder
# name that is not ASCII. (The font is too, but under Wine the host's own would stand in for it:
# FontTest reads one from such a folder.)
unzipped="$OUT/Zoë 表 game"
mkdir -p "$unzipped"
(cd "$unzipped" && cmake -E tar xf "$ZIP") || fail "cannot unpack $ZIP"
GAME=$(find "$unzipped" -name lumojump.exe | head -n 1)
[ -n "$GAME" ] || { echo "FAIL: no lumojump.exe in $ZIP"; exit 1; }

# The icon and the version in the .exe, stripped.
# shellcheck disable=SC1091 # exe-check.sh, checked on its own
. "$(dirname "$0")/exe-check.sh"
[ -n "$OBJDUMP" ] && exe_check "$OBJDUMP" "$GAME" 3 e 10

for script in "$DEMOS"/*.txt; do
    name=$(basename "$script" .txt)
    expected="$DEMOS/expected/$name.jsonl"
    if ! "$WINE_RUN" "$GAME" --headless --script "$script" --trace "$OUT/$name.jsonl" \
        --screenshot "$OUT/$name.bmp" 2>"$OUT/$name.stderr"; then
        fail "$name: the game did not end with 0"
        cat "$OUT/$name.stderr"
        continue
    fi
    cmp -s "$OUT/$name.jsonl" "$expected" || fail "$name: the trace differs from $expected"
    "$WINE_RUN" "$GAME" --headless --script "$script" --trace - >"$OUT/$name.stdout.jsonl" ||
        fail "$name: --trace - did not end with 0"
    cmp -s "$OUT/$name.stdout.jsonl" "$expected" ||
        fail "$name: the trace on standard output differs from $expected"
    if [ -n "$NATIVE" ]; then
        "$NATIVE" --headless --script "$script" --screenshot "$OUT/$name.native.bmp" ||
            fail "$name: the native game did not end with 0"
        cmp -s "$OUT/$name.bmp" "$OUT/$name.native.bmp" ||
            fail "$name: the screenshot differs from the native game's"
    fi
    echo "ok: $name"
done

# The final scores of the demos (their comments say so): first-game 1, climb 9.
data="$OUT/Zoë 表/lumojump"
best() {
    "$WINE_RUN" "$GAME" --headless --script "$DEMOS/$1.txt" --data-dir "$data" ||
        fail "$1 with --data-dir did not end with 0"
    kept=$(cat "$data/best-score" 2>/dev/null)
    [ "$kept" = "$2" ] || fail "after $1 the best score file holds '$kept', not $2"
}
best first-game 1
best climb 9
best first-game 9
[ "$failed" = 0 ] && echo "ok: the best score in $data"

lines=$("$WINE_RUN" "$BOUNCE" --headless --frames 30 --trace - | wc -l)
[ "$lines" = 30 ] || fail "the example traced $lines frames, not 30"

[ "$failed" = 0 ] && echo "ok: the Windows game and example under Wine"
exit "$failed"

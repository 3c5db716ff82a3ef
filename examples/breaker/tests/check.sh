#!/bin/sh
# The breaker example plays play.txt headless and must write the very trace stored in play.jsonl,
# byte for byte, and end with exit code 0: the same keys give the same game, frame for frame.
# usage: check.sh GAME-COMMAND...
# GAME-COMMAND is the game's executable, or a wrapper and its arguments before it (Wine, node).
# The run gets a home, XDG folders and a data folder of its own, and at most two minutes.
set -u
if [ $# -eq 0 ]; then
    echo "usage: check.sh GAME-COMMAND..." >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/breaker-check-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state" \
    timeout -k 5 120 "$@" --headless --script "$here/play.txt" --data-dir "$work/data" --trace - \
    >"$work/trace.jsonl" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
    echo "check: the run ended with exit code $code" >&2
    cat "$work/err" >&2
    exit 1
fi
if cmp -s "$here/play.jsonl" "$work/trace.jsonl"; then
    echo "check: ok, $(wc -l <"$work/trace.jsonl") frames as stored"
    exit 0
fi
# The first line that differs, the stored one above the new one.
awk -v got="$work/trace.jsonl" '
    { if ((getline line < got) <= 0) { print "line " NR ": the run wrote no more lines"; bad = 1; exit }
      if (line != $0) { print "line " NR ":\n  stored " $0 "\n  got    " line; bad = 1; exit } }
    END { if (!bad && (getline line < got) > 0) print "line " NR + 1 ": more lines than stored" }
' "$here/play.jsonl" >&2
cat "$work/err" >&2
exit 1

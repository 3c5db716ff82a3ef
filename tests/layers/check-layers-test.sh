#!/bin/sh
# The layer check of scripts/check-tree.sh on small trees of its own: quiet where the includes
# follow the table and form no cycle; one line for each cycle between folders, naming them,
# whether the folders include each other directly, through a third, or from a sub-folder with a
# row of its own; and the table's own refusals alongside.
# usage: check-layers-test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lumolayers-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-layers-test: $*" >&2
    exit 1
}

# A fresh tree: low, mid (with mid/sub, a row of its own) and top, where every row may include
# every other, so that only the cycle check can refuse; then FILE LINES... pairs, each line an
# include of the named header.
tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts" "$work/tree/low" "$work/tree/mid/sub" "$work/tree/top"
    cp "$source/scripts/check-tree.sh" "$work/tree/scripts/"
    cat >"$work/tree/HACKING.md" <<'TABLE'
<!-- layers: begin -->
| layer | holds | may include |
|---|---|---|
| `low` | the bottom | `mid` `mid/sub` `top` |
| `mid` | the middle | `low` `mid/sub` `top` |
| `mid/sub` | a part of the middle with a row of its own | `low` `mid` `top` |
| `top` | the top | `low` `mid` `mid/sub` |
<!-- layers: end -->
TABLE
    for header in low/Low.h mid/Mid.h mid/sub/Sub.h top/Top.h; do
        printf 'int Value();\n' >"$work/tree/$header"
    done
    while [ $# -gt 0 ]; do
        printf '#include "%s"\n' "$2" >>"$work/tree/$1"
        shift 2
    done
    (cd "$work/tree" && git init -q . && git add -A)
}

check() { # expected exit code, expected lines (in any order)
    status=0
    out=$(sh "$work/tree/scripts/check-tree.sh" layers 2>&1) || status=$?
    [ "$status" -eq "$1" ] || fail "$case: exit code $status, not $1: $out"
    [ "$(printf '%s\n' "$out" | sort)" = "$(printf '%s\n' "$2" | sort)" ] ||
        fail "$case: gave
$out
instead of
$2"
}

case="includes downwards only, and a folder and its sub-folder including each other"
tree mid/Mid.cpp low/Low.h top/Top.cpp mid/Mid.h top/Top.cpp low/Low.h \
    mid/sub/Sub.cpp mid/Mid.h mid/Mid.cpp mid/sub/Sub.h
check 0 ""

case="two folders that include each other"
tree low/Low.cpp top/Top.h top/Top.h low/Low.h
check 1 "check-layers: folders that include each other (a cycle): low top"

case="a cycle through a third folder"
tree low/Low.h top/Top.h top/Top.cpp mid/Mid.h mid/Mid.h low/Low.h
check 1 "check-layers: folders that include each other (a cycle): low mid top"

case="a cycle from a sub-folder with a row of its own"
tree mid/sub/Sub.cpp low/Low.h low/Low.cpp mid/Mid.h
check 1 "check-layers: folders that include each other (a cycle): low mid"

case="a header the tree does not have makes no cycle"
tree low/Low.cpp top/Gone.h top/Top.h low/Low.h
check 0 ""

case="cycles that share a folder are one, beside an include the table refuses"
tree low/Low.cpp mid/Mid.h mid/Mid.cpp low/Low.h top/Top.cpp mid/sub/Sub.h \
    mid/sub/Sub.cpp top/Top.h
# shellcheck disable=SC2016 # the backquotes are the table's, not a command
sed 's/^| `top` | the top | `low` `mid` `mid\/sub` |$/| `top` | the top | `low` `mid` |/' \
    "$work/tree/HACKING.md" >"$work/HACKING.md"
mv "$work/HACKING.md" "$work/tree/HACKING.md"
check 1 "check-layers: top/Top.cpp:1: top may not include mid/sub/Sub.h
check-layers: folders that include each other (a cycle): low mid mid/sub top"

echo "check-layers-test: ok"

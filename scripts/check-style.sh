#!/bin/sh
# The style CI holds the tree to: shellcheck finds nothing in the tracked shell scripts (*.sh, the
# *.sh.in templates, .ci/run), and the tracked C++ (*.cpp, *.h) is as clang-format writes it with
# the root .clang-format. The page's JavaScript is not C++ and stays out.
# Exit 1 when either finds anything (its own lines say where), 2 when a tool is missing or git
# cannot list the tree.
set -eu
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
for tool in shellcheck "$CLANG_FORMAT"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "check-style: $tool not found" \
            "(LUMO_EXTRA_PACKAGES=\"shellcheck clang-format\" sh scripts/setup.sh)" >&2
        exit 2
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lumostyle-XXXXXX")
trap 'rm -rf "$work"' EXIT

# tracked PATTERN...: the tracked files the working tree still has into $work/files, one a line;
# their number into files_count.
tracked() {
    git ls-files -- "$@" >"$work/listed" || {
        echo "check-style: git cannot list the tree" >&2
        exit 2
    }
    while IFS= read -r f; do
        if [ -f "$f" ]; then printf '%s\n' "$f"; fi
    done <"$work/listed" >"$work/files"
    files_count=$(wc -l <"$work/files")
}

status=0
# Exit 1 of shellcheck is notes; more is a script it could not read or an option it does not know.
tracked '*.sh' '*.sh.in' .ci/run
if [ "$files_count" -gt 0 ]; then
    result=0
    # shellcheck disable=SC2046 # tracked paths hold no blanks
    shellcheck $(cat "$work/files") || result=$?
    case $result in
    0) ;;
    1) echo "check-style: shellcheck has notes on the scripts above"; status=1 ;;
    *) echo "check-style: shellcheck could not check the scripts (exit $result)" >&2; exit 2 ;;
    esac
    # A silenced note says why, after a second #, on the line that silences it.
    # shellcheck disable=SC2046 # tracked paths hold no blanks
    awk '/^[ \t]*# shellcheck disable=/ && !/disable=[A-Z0-9,]+ +# *[^ ]/ {
            print "check-style: " FILENAME ":" FNR ": a shellcheck disable without its reason"
            bad = 1
        }
        END { exit bad }' $(cat "$work/files") || status=1
fi

tracked '*.cpp' '*.h'
if [ "$files_count" -gt 0 ]; then
    result=0
    # shellcheck disable=SC2046 # tracked paths hold no blanks
    "$CLANG_FORMAT" --dry-run --Werror $(cat "$work/files") || result=$?
    if [ "$result" -ne 0 ]; then
        echo "check-style: the files above are not as $("$CLANG_FORMAT" --version) writes them" \
            "(git ls-files '*.cpp' '*.h' | xargs clang-format -i)"
        status=1
    fi
fi
exit "$status"

#!/bin/sh
# The tree keeps the shape of the layer table in HACKING.md, the one place that says, for each
# folder (or file), what it may include, whether it may include SDL and whether it may name the
# game. A path without a row of its own follows the nearest folder above it that has one.
#   layers:       every #include "dir/file.h" of the program's own folders stays inside its layer
#                 or reaches a layer its row lists, and no two folders include each other's
#                 headers, directly or through others (a folder counts with its sub-folders, so
#                 that a row for a sub-folder cannot hide a cycle). `*` in "may include" leaves a
#                 layer unchecked (the tests); `-` says a folder holds no code of its own, so a C++
#                 file there belongs to no layer.
#   sdl-boundary: every C and C++ file of the tree, a new folder's too, includes SDL only where
#                 its row says "yes"; a file of no row may not.
#   game-names:   no line and no file name under a row that says "no" names the game, in code,
#                 comments and CMake lists alike: its name, title and folders are the program's
#                 facts (platform/rtl/Program.h).
# usage: check-tree.sh [layers] [sdl-boundary] [game-names]   (all three when none is named)
# One line for each violation; exit 1 when there is any, 2 when the table or the tree cannot be
# read (which must never pass for clean).
set -eu
cd "$(dirname "$0")/.."
name=lumojump
checks=${*:-layers sdl-boundary game-names}
for check in $checks; do
    case $check in
    layers | sdl-boundary | game-names) ;;
    *)
        echo "check-tree: no check called '$check' (layers, sdl-boundary, game-names)" >&2
        exit 2
        ;;
    esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lumotree-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The table as one row a line: path, may include, SDL, names the game, split by tabs.
if ! awk '
    /<!-- layers: begin -->/ { inTable = 1; next }
    /<!-- layers: end -->/ { inTable = 0; next }
    inTable && /^\| `/ {
        split($0, cell, "|")
        for (i = 2; i <= 6; i++) {
            gsub(/`/, "", cell[i])
            gsub(/^ +| +$/, "", cell[i])
            gsub(/  +/, " ", cell[i])
        }
        print cell[2] "\t" cell[4] "\t" cell[5] "\t" cell[6]
    }
' HACKING.md >"$work/table" || [ ! -s "$work/table" ]; then
    echo "check-tree: no layer table found in HACKING.md" >&2
    exit 2
fi

# Reads the table as the first file. Row(path): the row that rules a path, "" for none.
# shellcheck disable=SC2016 # awk code, for awk to expand
rowAwk='
    BEGIN { FS = "\t" }
    FILENAME == ARGV[1] {
        rows[$1] = 1
        includes[$1] = $2
        sdl[$1] = $3
        names[$1] = $4
        next
    }
    function Row(path,    p) {
        for (p = path; p != ""; sub(/\/[^\/]*$/, "", p)) {
            if (p in rows)
                return p
            if (p !~ /\//)
                break
        }
        return ""
    }
'

# A table column that the checks read says yes or no in every row, or the table is misread.
column() { # number, title
    awk -v n="$1" -v title="$2" 'BEGIN { FS = "\t" }
        $n != "yes" && $n != "no" {
            print "check-tree: HACKING.md: the row of " $1 " says \"" $n "\" under \"" title \
                "\", not yes or no"
            bad = 1
        }
        END { exit bad }' "$work/table" >&2
}

# The outermost rows whose column N says VALUE, on one line: a folder counts with its
# sub-folders.
roots() { # N, VALUE
    awk -v column="$1" -v value="$2" "$rowAwk"'
        END {
            for (r in rows) {
                outermost = Column(r) == value
                for (p = r; outermost && p ~ /\//; ) {
                    sub(/\/[^\/]*$/, "", p)
                    if ((p in rows) && Column(p) == value)
                        outermost = 0
                }
                if (outermost)
                    list[++n] = r
            }
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
                    t = list[j]
                    list[j] = list[j - 1]
                    list[j - 1] = t
                }
            for (i = 1; i <= n; i++)
                printf "%s%s", list[i], i < n ? " " : "\n"
        }
        function Column(row) {
            return column == 3 ? sdl[row] : names[row]
        }' "$work/table"
}

status=0
failed() { # the exit code of a check
    if [ "$1" -gt "$status" ]; then
        status=$1
    fi
}

check_layers() {
    # A file deleted in the working tree but not yet in the index is no longer there to read.
    git ls-files -- '*.cpp' '*.h' >"$work/tracked" || {
        echo "check-layers: git cannot list the tree" >&2
        return 2
    }
    while IFS= read -r f; do
        if [ -f "$f" ]; then printf '%s\n' "$f"; fi
    done <"$work/tracked" >"$work/files"
    # The layer check's own idea of a layer: a row whose "may include" is `-` holds no code.
    # shellcheck disable=SC2046 # a tracked path holds no blank (git ls-files quotes those)
    awk "$rowAwk"'
        FNR == 1 && !started {
            started = 1
            # The files that can be included: the same set as the ones checked.
            for (i = 2; i < ARGC; i++)
                if (!Skipped(ARGV[i]))
                    known[ARGV[i]] = 1
        }
        FNR == 1 {
            file = FILENAME
            skip = Skipped(file)
            from = skip ? "" : Layer(file)
            if (!skip && from == "") {
                print "check-layers: " file " belongs to no layer of HACKING.md"
                bad++
            }
        }
        from != "" && /^[ \t]*#[ \t]*include[ \t]*"[^"]*\/[^"]*"/ {
            target = $0
            sub(/^[^"]*"/, "", target)
            sub(/".*/, "", target)
            to = Layer(target)
            if (to == "" || !Allowed(from, to)) {
                print "check-layers: " file ":" FNR ": " from " may not include " target
                bad++
            }
            if (target in known)
                AddFolderEdges(Folder(file), Folder(target))
        }
        function Skipped(path) {
            return includes[Row(path)] == "*"
        }
        function Folder(path) {
            if (path !~ /\//)
                return ""
            sub(/\/[^\/]*$/, "", path)
            return path
        }
        # Each folder that holds the includer depends on each that holds the header, leaving out
        # a folder and the folders inside it: a folder includes its own.
        function AddFolderEdges(from, to,    a, b) {
            for (a = from; a != ""; a = Folder(a))
                for (b = to; b != ""; b = Folder(b)) {
                    if (a == b || index(b, a "/") == 1 || index(a, b "/") == 1 || (a, b) in edge)
                        continue
                    edge[a, b] = 1
                    next_[a] = next_[a] " " b
                    folders[a] = 1
                    folders[b] = 1
                }
        }
        # Tarjan: every strongly connected set of more than one folder is a cycle.
        function Visit(v,    n, i, w, list, members, size) {
            order[v] = low[v] = ++visited
            stack[++depth] = v
            onStack[v] = 1
            n = split(next_[v], list, " ")
            for (i = 1; i <= n; i++) {
                w = list[i]
                if (!(w in order)) {
                    Visit(w)
                    if (low[w] < low[v])
                        low[v] = low[w]
                } else if (onStack[w] && order[w] < low[v]) {
                    low[v] = order[w]
                }
            }
            if (low[v] != order[v])
                return
            size = 0
            do {
                w = stack[depth--]
                onStack[w] = 0
                cycle[++size] = w
            } while (w != v)
            if (size < 2)
                return
            Sort(cycle, size)
            members = cycle[1]
            for (i = 2; i <= size; i++)
                members = members " " cycle[i]
            print "check-layers: folders that include each other (a cycle): " members
            bad++
        }
        # Sorts list[1..n]: the same tree gives the same lines.
        function Sort(list, n,    i, j, t) {
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) {
                    t = list[j]
                    list[j] = list[j - 1]
                    list[j - 1] = t
                }
        }
        function Layer(path,    row) {
            row = Row(path)
            return includes[row] == "-" ? "" : row
        }
        function Allowed(from, to,    entries, n, i, e) {
            if (from == to)
                return 1
            n = split(includes[from], entries, " ")
            for (i = 1; i <= n; i++) {
                e = entries[i]
                if (e == to)
                    return 1
                if (e ~ /\/\*$/ && index(to, substr(e, 1, length(e) - 1)) == 1)
                    return 1
            }
            return 0
        }
        END {
            n = 0
            for (f in folders)
                all[++n] = f
            Sort(all, n)
            for (i = 1; i <= n; i++)
                if (!(all[i] in order))
                    Visit(all[i])
            exit bad > 0 ? 1 : 0
        }
    ' "$work/table" $(cat "$work/files")
}

check_sdl_boundary() {
    column 3 SDL || return 2
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp' \
            >"$work/sources" || {
            echo "check-sdl-boundary: git cannot list the tree" >&2
            return 2
        }
    else
        find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
            -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print |
            sed 's|^\./||' >"$work/sources"
    fi
    allowed=$(roots 3 yes | sed 's|\([^ ]*\)|\1/|g')
    # The files whose row does not say yes: no row at all says no.
    awk "$rowAwk"'sdl[Row($0)] != "yes"' "$work/table" "$work/sources" >"$work/no-sdl"
    result=0
    while IFS= read -r f; do
        [ -f "$f" ] || continue
        found=0
        lines=$(grep -nE '#[[:space:]]*include[[:space:]]*[<"]SDL' -- "$f") || found=$?
        if [ "$found" -gt 1 ]; then
            echo "check-sdl-boundary: cannot read $f" >&2
            return 2
        fi
        [ "$found" -eq 0 ] || continue
        printf '%s\n' "$lines" | while IFS=: read -r line _; do
            echo "check-sdl-boundary: $f:$line: SDL included outside ${allowed:-every folder}"
        done
        result=1
    done <"$work/no-sdl"
    return $result
}

check_game_names() {
    column 4 "names the game" || return 2
    roots=$(roots 4 no)
    [ -n "$roots" ] || return 0
    # grep's 1 is "nothing found"; 2 is a folder it could not read, which must not pass for clean.
    found=0
    # shellcheck disable=SC2086 # the table's paths hold no blank
    grep -rniI -e "$name" -- $roots >"$work/hits" || found=$?
    if [ "$found" -gt 1 ]; then
        echo "check-game-names: cannot read $roots" >&2
        return 2
    fi
    # shellcheck disable=SC2086 # the table's paths hold no blank
    find $roots -iname "*$name*" >"$work/named" || {
        echo "check-game-names: cannot read $roots" >&2
        return 2
    }
    # A row inside them that says yes may name it.
    awk "$rowAwk"'
        FILENAME == ARGV[2] {
            path = $0
            sub(/:.*/, "", path)
            if (names[Row(path)] == "no") {
                print "check-game-names: " $0
                bad = 1
            }
        }
        FILENAME == ARGV[3] && names[Row($0)] == "no" {
            print "check-game-names: a file named after the game: " $0
            bad = 1
        }
        END { exit bad }' "$work/table" "$work/hits" "$work/named"
}

for check in $checks; do
    result=0
    case $check in
    layers) check_layers || result=$? ;;
    sdl-boundary) check_sdl_boundary || result=$? ;;
    game-names) check_game_names || result=$? ;;
    esac
    failed "$result"
done
exit "$status"

#!/bin/sh
# The layers stay as HACKING.md draws them: every #include "dir/file.h" of the program's own
# folders must stay inside its layer or reach a layer that the table lists for it. Refuses an
# edge (and a file of no layer) with one line each; exit 1 when there is any.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench|fuzz)/' || true)
# shellcheck disable=SC2086
awk '
    FNR == 1 { fileno++ }
    # The table between the markers in HACKING.md: layer -> its allowed entries.
    fileno == 1 && /<!-- layers: begin -->/ { inTable = 1; next }
    fileno == 1 && /<!-- layers: end -->/ { inTable = 0; next }
    fileno == 1 {
        if (!inTable || $0 !~ /^\| `/)
            next
        n = split($0, cell, "|")
        layer = cell[2]
        gsub(/[` ]/, "", layer)
        allowed[layer] = " " cell[4] " "
        gsub(/`/, "", allowed[layer])
        layers[layer] = 1
        next
    }
    FNR == 1 {
        file = FILENAME
        from = Layer(file)
        if (from == "") {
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
    }
    # The layer of a path: the path itself when it has a row, else its nearest folder that has one.
    function Layer(path,    p) {
        p = path
        while (p != "") {
            if (p in layers)
                return p
            if (p !~ /\//)
                return ""
            sub(/\/[^\/]*$/, "", p)
        }
        return ""
    }
    function Allowed(from, to,    entries, n, i, e) {
        if (from == to || Layer(to) == Layer(from))
            return 1
        n = split(allowed[from], entries, " ")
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
        if (length(layers) == 0) {
            print "check-layers: no layer table found in HACKING.md"
            exit 1
        }
        exit bad > 0 ? 1 : 0
    }
' HACKING.md $files

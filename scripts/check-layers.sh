#!/bin/sh
# The layers stay as HACKING.md draws them: every #include "dir/file.h" of the program's own
# folders must stay inside its layer or reach a layer that the table lists for it, and no two
# folders may include each other's headers, directly or through others (a folder counts with its
# sub-folders, so that a table row for a sub-folder cannot hide a cycle). Refuses an edge (and a
# file of no layer) with one line each, and each cycle with one line naming its folders; exit 1
# when there is any.
set -eu
cd "$(dirname "$0")/.."
# A file deleted in the working tree but not yet in the index is no longer there to read.
files=$(git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench|fuzz)/' | while read -r f; do
    if [ -f "$f" ]; then echo "$f"; fi
done)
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
    # The files that can be included: the same set as the ones checked.
    FNR == 1 && fileno == 2 {
        for (i = 2; i < ARGC; i++)
            known[ARGV[i]] = 1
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
        if (target in known)
            AddFolderEdges(Folder(file), Folder(target))
    }
    function Folder(path) {
        if (path !~ /\//)
            return ""
        sub(/\/[^\/]*$/, "", path)
        return path
    }
    # Each folder that holds the includer depends on each that holds the header, leaving out a
    # folder and the folders inside it: a folder includes its own.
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
        n = 0
        for (f in folders)
            all[++n] = f
        Sort(all, n)
        for (i = 1; i <= n; i++)
            if (!(all[i] in order))
                Visit(all[i])
        exit bad > 0 ? 1 : 0
    }
' HACKING.md $files

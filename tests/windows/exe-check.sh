# shellcheck shell=sh
# exe_check OBJDUMP EXE RESOURCE-TYPE...: a .exe as it goes into a zip (sourced by the Windows
# tests, which define fail): it carries resources of the types given (3 an icon image, e the
# icon group Explorer shows, 10 the version; hexadecimal), and is stripped.
exe_check() {
    objdump="$1"
    exe="$2"
    shift 2
    base=$(basename "$exe")
    # The type table's entries are the least indented ones.
    types=$("$objdump" -p "$exe" |
        sed -n 's/^[0-9a-f][0-9a-f][0-9a-f]   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
    ok=1
    for type in "$@"; do
        case " $types " in
        *" $(printf '%06x' "0x$type") "*) ;;
        *) fail "$base has no resource of type 0x$type (it has: $types)"; ok=0 ;;
        esac
    done
    [ "$ok" = 1 ] && echo "ok: the resources of $base ($*)"
    # Shipped stripped: no debug sections and no symbol table for the player to download.
    if "$objdump" -h "$exe" | grep -q '\.debug_'; then
        fail "$base in the zip carries debug sections"
    elif "$objdump" -t "$exe" 2>/dev/null | grep -q '^\[ *[0-9]*\]'; then
        fail "$base in the zip carries a symbol table"
    else
        echo "ok: $base is stripped ($(wc -c <"$exe") bytes)"
    fi
}

#!/bin/sh
# The install as a player gets it: `cmake --install` into a staging folder (DESTDIR) holds every
# file and nothing else, the installed game finds its images from any folder (also after its
# prefix was moved) and fails as before without them, the desktop entry and the metainfo pass
# their validators, and the changelog's latest entry is the program's version.
# usage: install-test.sh BUILD_DIR APP_ID
set -eu
build=$1
id=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/lumoinstall-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "install-test: $*" >&2
    exit 1
}

DESTDIR="$stage/dest" cmake --install "$build" --prefix /opt/lumo >/dev/null
root="$stage/dest/opt/lumo"

want="bin/lumojump
share/applications/$id.desktop
share/doc/lumojump/changelog.gz
share/doc/lumojump/copyright
share/lumojump/back2.bmp
share/lumojump/lumojump-icon.bmp
share/man/man6/lumojump.6.gz
share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    want="$want
share/icons/hicolor/${size}x${size}/apps/$id.png"
done
want=$(printf '%s\n' "$want" | sort)
# The frame host's headers, libraries, package files and API reference (component Development)
# are checked by package-test.sh.
got=$(cd "$root" && find . -type f | sed 's|^\./||' |
    grep -v -e '^include/lumojump/' -e '^lib[^/]*/' -e '^share/doc/lumojump-dev/' | sort)
[ "$got" = "$want" ] || fail "installed files differ:
$(printf '%s\n' "$want" >"$stage/want"; printf '%s\n' "$got" >"$stage/got"; diff "$stage/want" "$stage/got" || true)"

# Started from another folder, the game reads its images from share/lumojump.
mkdir "$stage/elsewhere"
cd "$stage/elsewhere"
"$root/bin/lumojump" --headless --frames 5 --screenshot shot.bmp --trace trace.jsonl ||
    fail "the installed game did not run"
[ "$(wc -l <trace.jsonl)" -eq 5 ] || fail "the installed game did not draw 5 frames"
mv "$stage/dest/opt/lumo" "$stage/moved"
"$stage/moved/bin/lumojump" --headless --frames 5 --screenshot moved.bmp ||
    fail "the game did not run from a moved prefix"
cmp -s shot.bmp moved.bmp || fail "the moved game drew another picture"

# Without its images the installed game fails exactly as the lone executable does.
rm -r "$stage/moved/share/lumojump"
set +e
"$stage/moved/bin/lumojump" --headless --frames 5 >/dev/null 2>installed.err
installed=$?
mkdir "$stage/lone"
cp "$stage/moved/bin/lumojump" "$stage/lone/"
"$stage/lone/lumojump" --headless --frames 5 >/dev/null 2>lone.err
lone=$?
set -e
if [ ! -s installed.err ] || [ "$installed" -ne "$lone" ]; then
    fail "without images: exit $installed, the lone executable $lone"
fi
sed "s|$stage/moved/bin|DIR|g" installed.err >installed.msg
sed "s|$stage/lone|DIR|g" lone.err >lone.msg
cmp -s installed.msg lone.msg || fail "without images the messages differ: $(cat installed.err) / $(cat lone.err)"

desktop-file-validate "$stage/moved/share/applications/$id.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --pedantic "$stage/moved/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"
# The man page is made from --help: every option of the one is in the other.
gzip -dc "$stage/moved/share/man/man6/lumojump.6.gz" | sed 's/\\-/-/g' >man.txt
for option in $("$stage/moved/bin/lumojump" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -F -- "$option" man.txt || fail "the man page lacks $option"
done
# The controllers, the script and the exit codes under headings of their own, not under FILES.
for heading in '.SH "GAME CONTROLLERS"' '.SH SCRIPT' '.SH "EXIT STATUS"' '.SH FILES'; do
    grep -q -x -F -- "$heading" man.txt || fail "the man page has no heading $heading"
done
sed -n '/^\.SH FILES$/,/^\.SH /p' man.txt | grep -q -e 'clock T' -e 'Exit codes' &&
    fail "the man page's FILES holds the script or the exit codes"
# The changelog's latest entry is the program's own version.
gzip -dc "$stage/moved/share/doc/lumojump/changelog.gz" >changelog
logged=$(dpkg-parsechangelog -l changelog -S Version)
[ "lumojump $logged" = "$("$stage/moved/bin/lumojump" --version)" ] ||
    fail "the changelog's latest version $logged is not the program's"
echo "install-test: ok"

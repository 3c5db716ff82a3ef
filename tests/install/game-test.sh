#!/bin/sh
# A game outside the tree, made by the one call the package offers (lumo_add_game): the frame
# host's Development component installed into a staging prefix, the wall breaker's sources alone
# in a fresh folder configured against it, built, and then as a player and a packager get it:
# its stored game played headless to the stored trace (its own ctest test), its install holding
# the desktop files a desktop reads (valid), its icons and man page, the installed game finding
# its images from elsewhere, and its Debian package holding the same files.
# usage: game-test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/lumogame-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "game-test: $*" >&2
    exit 1
}
id=io.github.lumojump.breaker

cmake --install "$build" --prefix "$stage/prefix" --component Development >/dev/null
cp -R "$source/examples/breaker" "$stage/breaker"
# Libraries built with the sanitizers need them in the program that links them too.
flags=""
if grep -q '^LUMO_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
    flags="-fsanitize=address,undefined"
fi
cmake -S "$stage/breaker" -B "$stage/out" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "configure failed"; }
cmake --build "$stage/out" >"$stage/log" 2>&1 || { cat "$stage/log" >&2; fail "build failed"; }
(cd "$stage/out" && ctest --output-on-failure --timeout 180) >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "the stored game does not play to its stored trace"; }

DESTDIR="$stage/dest" cmake --install "$stage/out" --prefix /usr >/dev/null
root="$stage/dest/usr"
want="bin/breaker
share/applications/$id.desktop
share/breaker/breaker-icon.bmp
share/breaker/breaker.bmp
share/man/man6/breaker.6.gz
share/metainfo/$id.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    want="$want
share/icons/hicolor/${size}x${size}/apps/$id.png"
done
want=$(printf '%s\n' "$want" | sort)
got=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[ "$got" = "$want" ] || fail "installed files differ:
$(printf '%s\n' "$want" >"$stage/want"; printf '%s\n' "$got" >"$stage/got"; diff "$stage/want" "$stage/got" || true)"
desktop-file-validate "$root/share/applications/$id.desktop" ||
    fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "appstreamcli refused the metainfo"; }
# A PNG's signature, then its header's width and height (48, 48).
png=$(od -An -tx1 -N24 "$root/share/icons/hicolor/48x48/apps/$id.png" | tr -d ' \n')
[ "$png" = 89504e470d0a1a0a0000000d494844520000003000000030 ] ||
    fail "the 48x48 icon is not a 48x48 PNG ($png)"
gzip -dc "$root/share/man/man6/breaker.6.gz" | sed 's/\\-/-/g' | grep -q -e '--headless' ||
    fail "the man page lacks the runner's options"
mkdir "$stage/elsewhere"
(cd "$stage/elsewhere" && "$root/bin/breaker" --headless --frames 5 --trace trace.jsonl) ||
    fail "the installed game does not run from another folder"

# Its Debian package: the same files under /usr.
cmake --build "$stage/out" --target breaker_deb >"$stage/log" 2>&1 ||
    { cat "$stage/log" >&2; fail "the package target failed"; }
deb=$(ls "$stage/out"/breaker_1.0.0_*.deb) || fail "no breaker_1.0.0_ARCH.deb"
packed=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | sort)
[ "$packed" = "$want" ] || fail "the package holds other files than the install: $packed"
[ "$(dpkg-deb -f "$deb" Package Version Section)" = "Package: breaker
Version: 1.0.0
Section: x11" ] || fail "the package's fields: $(dpkg-deb -f "$deb" Package Version Section)"
echo "game-test: ok"

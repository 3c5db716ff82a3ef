#!/bin/sh
# sh package-test.sh BUILD SOURCE WINEPREFIX OBJDUMP: the frame host's Windows package as a game's
# developer gets it. Installed from BUILD into a fresh prefix (what scripts/windows.sh --prefix
# does), it builds the wall breaker as a project of its own outside the tree, with nothing but the
# package's toolchain file: the game's painter and the icon tool run under the package's Wine
# wrapper (in WINEPREFIX, the build's, to spare making one). The game's zip holds the stripped
# .exe with its icon and version, its pictures, the font with its licence and a README; unpacked,
# the .exe plays headless under Wine to the stored trace byte for byte (examples/breaker/tests).
set -u
BUILD="$1"
SOURCE="$2"
WINEPREFIX_DIR="$3"
OBJDUMP="$4"
export LC_ALL=C.UTF-8
stage=$(mktemp -d "${TMPDIR:-/tmp}/lumowinpackage-XXXXXX") || exit 1
trap 'rm -rf "$stage"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# shellcheck disable=SC1091 # exe-check.sh, checked on its own
. "$(dirname "$0")/exe-check.sh"

prefix="$stage/prefix"
cmake --install "$BUILD" --prefix "$prefix" --component Development >"$stage/install.log" 2>&1 ||
    { cat "$stage/install.log"; echo "FAIL: cannot install the package"; exit 1; }
package="$prefix/lib/cmake/Lumojump"
for file in "$package/LumojumpConfig.cmake" "$package/Toolchain.cmake" "$package/wine-run.sh" \
    "$prefix/libexec/lumojump/lumo-icons.exe" "$prefix/include/lumojump/host/Lumoform.h" \
    "$prefix/lib/liblumo_runner.a" "$prefix/lib/libSDL2.a" "$prefix/lib/libfreetype.a" \
    "$prefix/lib/libpng16.a" "$prefix/lib/libz.a" "$prefix/include/SDL2/SDL.h" \
    "$prefix/share/doc/freetype/copyright"; do
    [ -f "$file" ] || fail "${file#"$prefix"/} is not installed"
done
[ -n "$(find "$prefix/lib/lumojump" -name "WindowsEntry*" 2>/dev/null)" ] || fail "the entry point is not installed"
if [ -e "$prefix/lib/libgtest.a" ] || [ -e "$prefix/include/gtest" ]; then
    fail "GoogleTest, the tests' own, was installed"
fi
# Moved or unpacked elsewhere the package still works: no CMake file names the build's folders.
named=$(grep -rlF "$BUILD" "$prefix/lib/cmake" 2>/dev/null)
[ -z "$named" ] || fail "installed CMake files name the build folder: $named"

game=breaker
cp -R "$SOURCE/examples/$game" "$stage/$game"
out="$stage/$game-win"
# Nothing but the toolchain: the package and its dependencies are found from where it lies.
cmake -S "$stage/$game" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$package/Toolchain.cmake" -DLUMO_WINEPREFIX="$WINEPREFIX_DIR" \
    >"$stage/configure.log" 2>&1 ||
    { cat "$stage/configure.log"; echo "FAIL: the game does not configure"; exit 1; }
cmake --build "$out" --parallel 2 >"$stage/build.log" 2>&1 ||
    { cat "$stage/build.log"; echo "FAIL: the game does not build"; exit 1; }
zip="$out/$game-1.0.0-windows-x86_64.zip"
[ -f "$zip" ] || { ls "$out"; echo "FAIL: no $(basename "$zip")"; exit 1; }
echo "ok: $game built outside the tree on the package ($(wc -c <"$zip") bytes zipped)"

mkdir "$stage/unzipped"
(cd "$stage/unzipped" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder="$stage/unzipped/$game-1.0.0-windows-x86_64"
listed=$(find "$folder" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ')
expected="LiberationSans-LICENSE.txt LiberationSans-Regular.ttf README.txt breaker-icon.bmp \
breaker.bmp breaker.exe "
[ "$listed" = "$expected" ] || fail "the zip holds $listed, not $expected"
exe_check "$OBJDUMP" "$folder/$game.exe" 3 e 10

# The player's folders of its own, under Wine too.
mkdir -p "$stage/home/AppData/Local"
export HOME="$stage/home"
LOCALAPPDATA="Z:$(printf '%s' "$stage/home/AppData/Local" | tr / '\134')"
export LOCALAPPDATA
sh "$SOURCE/examples/breaker/tests/check.sh" "$package/wine-run.sh" --prefix "$WINEPREFIX_DIR" \
    "$folder/breaker.exe" ||
    fail "the zip's breaker.exe does not play the stored trace"
[ "$failed" = 0 ] && echo "ok: the game on the Windows package under Wine"
exit "$failed"

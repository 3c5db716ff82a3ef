#!/bin/sh
# The form properties page (docs/tools/FormProperties.cpp): written from the published tables, it
# lists every property the tree's form definitions set, in the section of the class that sets
# it, and says the right type, declared default and starting value of a few that games rely on.
# usage: form-properties-test.sh FORM_PROPERTIES_TOOL SOURCE_DIR
set -eu
tool=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/lumoprops-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "form-properties-test: $*" >&2
    exit 1
}

"$tool" "$work/page.md" || fail "the tool failed"
# The form's section and the sprite's, each its table rows alone.
sed -n '/^## The form/,/^## Sprites/p' "$work/page.md" | grep '^| `' >"$work/form.txt" ||
    fail "no form section"
sed -n '/^## Sprites/,$p' "$work/page.md" | grep '^| `' >"$work/sprite.txt" ||
    fail "no sprite section"

# Rows as the page must show them: section, then the row's start up to the columns that matter.
while IFS='@' read -r section row; do
    grep -qF "$row" "$work/$section.txt" || fail "the $section section has no row '$row'"
done <<'ROWS'
form@| `OnKeyUp` | Event: a handler the form publishes |  |  | none | TForm |
form@| `OnKeyDown` | Event: a handler the form publishes |  |  | bound | TForm |
form@| `Visible` | Boolean (True, False) |  | `False` | `False` | TForm |
form@| `Caption` | String ('quoted') |  |  | `'Lumoform'` | TForm |
form@| `Font` | Object (TFont) |
form@| `Font.Name` | String ('quoted') |  |  | `'MS Sans Serif'` | TFont |
form@| `Font.Style` | Set ([name, ...]) | `fsBold`, `fsItalic`, `fsUnderline`, `fsStrikeOut` | `[]` | `[]` | TFont |
form@| `Name` | String ('quoted') |  |  | `'Lumoform'` | TComponent |
sprite@| `W` | Integer -32768 to 32767 |  | `64` | `64` | TDDSprite |
sprite@| `Visible` | Boolean (True, False) |  | `True` | `True` | TDDSprite |
sprite@| `TagX` | Integer -2147483648 to 2147483647 |  | `0` | `0` | TDDSprite |
sprite@| `AnimationInterval` | Integer 0 to 2147483647 |  | `20` | `20` | TDDSprite |
sprite@| `VelocityX` | Float |  |  | `0` | TDDSprite |
sprite@| `OnCheckLimits` | Event: a handler the form publishes |  |  | none | TDDSprite |
ROWS

# Every property a definition of the tree sets is on the page: the form's at two spaces, a
# sprite's at four (every object of the tree is a TDDSprite).
for dfm in "$source"/host/*.dfm "$source"/game/*.dfm "$source"/examples/*/*.dfm; do
    for section in form sprite; do
        indent='  '
        [ "$section" = sprite ] && indent='    '
        sed -n "s/^$indent\([A-Za-z][A-Za-z.]*\) = .*/\1/p" "$dfm" | sort -u >"$work/names.txt"
        while read -r name; do
            grep -q "^| \`$name\` |" "$work/$section.txt" ||
                fail "$dfm sets $name, which the page's $section section does not list"
        done <"$work/names.txt"
    done
done
if grep -h '^  object ' "$source"/game/*.dfm "$source"/examples/*/*.dfm | grep -qv ': TDDSprite$'; then
    fail "a definition of the tree makes an object that is no TDDSprite: the test must learn it"
fi
echo "form-properties-test: ok"

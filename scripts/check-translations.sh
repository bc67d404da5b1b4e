#!/usr/bin/env bash
# Checks that every translation is complete and current: lupdate, run over
# the client's sources into copies of the committed .ts files, must find no
# new, unfinished or vanished text and change nothing; and the gettext
# catalogues under client/translations/ (desktop: the desktop entries and the
# AppStream data; man: the manual pages; veskctl: its messages), merged with
# templates made afresh from their English sources, must have every message
# translated and none fuzzy, and come out unchanged.
#   scripts/check-translations.sh            check
#   scripts/check-translations.sh --update   merge the gettext catalogues with
#                                            their sources (then translate what
#                                            is untranslated; the .ts files are
#                                            updated with lupdate, see
#                                            client/translations/README)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$here")"
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
update=0
case "${1:-}" in
    --update) update=1 ;;
    "") ;;
    *) echo "translations: unknown option $1" >&2; exit 2 ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
cd "$source_dir/client"
if [ $update -eq 0 ]; then
    for ts in translations/*.ts; do
        copy="$work/$(basename "$ts")"
        cp "$ts" "$copy"
        "$lupdate" -silent -no-obsolete -locations none -I . ./*.cpp ./*.h ./*/*.cpp ./*/*.h -ts "$copy"
        if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy"; then
            echo "translations: $ts has unfinished entries:" >&2
            grep -B2 'type="unfinished"' "$copy" | grep '<source>' >&2 || true
            status=1
        fi
        if ! diff -u "$ts" "$copy" >&2; then
            echo "translations: $ts is not current; run lupdate (see client/translations/README)" >&2
            status=1
        fi
    done
fi

# --- gettext catalogues ------------------------------------------------------

cd "$source_dir"
export LC_ALL=C.UTF-8
pot() { xgettext --from-code=UTF-8 --no-location --no-wrap --package-name=vesk "$@"; }
# The program's name stays as it is in every language.
pot --keyword= --keyword=GenericName --keyword=Comment --keyword=Keywords \
    -o "$work/entries.pot" packaging/vesk.desktop packaging/vesk-autostart.desktop
pot -o "$work/metainfo.pot" packaging/org.larkmoor.Vesk.metainfo.xml.in
msgcat --use-first --no-location --no-wrap -o "$work/desktop.pot" "$work/entries.pot" "$work/metainfo.pot"
pot --language=C++ --keyword=Tr --keyword=VESK_TEXT -o "$work/veskctl.pot" tools/veskctl/veskctl.cpp
po4a-updatepo -f man -M UTF-8 -m packaging/man/vesk.1.in -m packaging/man/veskctl.1.in \
    -p "$work/man.pot" >"$work/po4a.log" 2>&1 || { cat "$work/po4a.log" >&2; exit 1; }

# The header's creation date is the template's, new on every run.
dated() { grep -v '^"POT-Creation-Date: ' "$1"; }
for catalogue in desktop man veskctl; do
    for po in client/translations/"$catalogue"/*.po; do
        lang="$(basename "$po" .po)"
        merged="$work/$catalogue-$lang.po"
        msgmerge --quiet --no-fuzzy-matching --no-location --no-wrap --lang="$lang" \
            "$po" "$work/$catalogue.pot" -o - | msgattrib --no-obsolete --no-wrap -o "$merged" -
        if [ $update -eq 1 ]; then
            cp "$merged" "$po"
            continue
        fi
        stats="$(msgfmt --check --statistics -o /dev/null "$merged" 2>&1)"
        if [[ "$stats" == *fuzzy* || "$stats" == *untranslated* || "$stats" != *translated* ]]; then
            echo "translations: $po: $stats" >&2
            status=1
        fi
        if ! diff -u <(dated "$po") <(dated "$merged") >&2; then
            echo "translations: $po is not current; run scripts/check-translations.sh --update" >&2
            status=1
        fi
    done
done
exit $status

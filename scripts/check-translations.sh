#!/usr/bin/env bash
# Checks that the client's translations are complete and current: lupdate,
# run over the client's sources into copies of the committed .ts files, must
# find no new, unfinished or vanished text and change nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$here")"
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
cd "$source_dir/client"
for ts in translations/*.ts; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -silent -no-obsolete -locations none ./*.cpp ./*.h -ts "$copy"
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
exit $status

#!/usr/bin/env bash
# The alert service's Debian package, from the hardened program of the
# package build: lintian at its strictest (errors, warnings and information
# fail), its contents, and as root an installation that runs the installed
# program and a purge that leaves nothing behind.
#   tests/tools/package/test-service-deb.sh PROGRAM WORK_DIR
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
program="${1:?usage: test-service-deb.sh PROGRAM WORK_DIR}"
out="$(realpath -m "${2:?usage: test-service-deb.sh PROGRAM WORK_DIR}")"
fail() { echo "FAILED - $*" >&2; exit 1; }
ok() { echo "ok - $*"; }

deb="$(bash "$src/packaging/alert-service/build-deb.sh" "$program" "$out")"
ok "built $(basename "$deb")"
lintian --pedantic -I --fail-on error,warning,info "$deb" || fail "lintian"
ok "lintian clean"
listing="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/vesk-alert-service ./lib/systemd/system/vesk-alert-service@.service \
    ./lib/systemd/system/vesk-alert-service-migrate.service ./etc/default/vesk-alert-service \
    ./etc/nginx/sites-available/vesk-alert-service ./usr/share/man/man1/vesk-alert-service.1.gz; do
    grep -q " $path\$" <<<"$listing" || fail "$path is not in the package"
done
ok "contents"

if [ "$(id -u)" -ne 0 ]; then
    echo "ok - installation skipped (not root)"
    exit 0
fi
cleanup() { dpkg --purge vesk-alert-service >/dev/null 2>&1 || true; rm -rf "$out/state"; }
trap cleanup EXIT
dpkg -i "$deb" >/dev/null || fail "dpkg -i"
mkdir -p "$out/state"
/usr/bin/vesk-alert-service migrate --database "sqlite:$out/state/state.db" | grep -q "schema version" \
    || fail "the installed program does not run"
/usr/bin/vesk-alert-service --help | grep -q -- "--admin-credentials" || fail "--help"
[ "$(stat -c %a /etc/vesk-alert-service/admin-credentials)" = 600 ] || fail "the token file is not owner-only"
grep -Eq '^ops:[0-9a-f]{48}$' /etc/vesk-alert-service/admin-credentials || fail "no random token"
if command -v systemd-analyze >/dev/null; then
    units="$out/units"
    rm -rf "$units" && mkdir -p "$units"
    cp /lib/systemd/system/vesk-alert-service* "$units/"
    cp "$units/vesk-alert-service@.service" "$units/vesk-alert-service@8081.service"
    systemd-analyze verify --man=no "$units/vesk-alert-service@8081.service" \
        "$units/vesk-alert-service-migrate.service" "$units/vesk-alert-service.target" \
        || fail "systemd-analyze verify"
fi
ok "installed and run"
dpkg --purge vesk-alert-service >/dev/null || fail "dpkg --purge"
for path in /usr/bin/vesk-alert-service /etc/default/vesk-alert-service \
    /lib/systemd/system/vesk-alert-service@.service /etc/nginx/sites-available/vesk-alert-service \
    /etc/vesk-alert-service; do
    [ ! -e "$path" ] || fail "$path is left after the purge"
done
ok "purged"

#!/usr/bin/env bash
# Builds the Debian package of the alert service from a built, hardened
# program (the package preset's bin/vesk-alert-service) and prints its path.
#   packaging/alert-service/build-deb.sh PROGRAM OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$(cd "$here/../.." && pwd)"
program="${1:?usage: build-deb.sh PROGRAM OUT_DIR}"
out="$(realpath -m "${2:?usage: build-deb.sh PROGRAM OUT_DIR}")"
name=vesk-alert-service
version="$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$here/changelog")"
arch="$(dpkg --print-architecture)"
root="$out/root"
rm -rf "$root"
umask 022
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/lib/systemd/system" "$root/etc/default" \
    "$root/etc/nginx/sites-available" "$root/usr/share/doc/$name" "$root/usr/share/man/man1" \
    "$root/usr/share/lintian/overrides"

install -m 0755 "$program" "$root/usr/bin/$name"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$name"
install -m 0644 "$here"/systemd/* "$root/lib/systemd/system/"
install -m 0644 "$here/default" "$root/etc/default/$name"
install -m 0644 "$here/nginx/$name.conf" "$root/etc/nginx/sites-available/$name"
install -m 0644 "$here/lintian-overrides" "$root/usr/share/lintian/overrides/$name"
install -m 0644 "$src/packaging/debian/copyright" "$root/usr/share/doc/$name/copyright"
gzip -9n <"$here/changelog" >"$root/usr/share/doc/$name/changelog.gz"
gzip -9n <"$here/$name.1" >"$root/usr/share/man/man1/$name.1.gz"
chmod 0644 "$root/usr/share/doc/$name/changelog.gz" "$root/usr/share/man/man1/$name.1.gz"

# Shared library dependencies, as dpkg-shlibdeps finds them.
mkdir -p "$out/shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$out/shlibs/debian/control"
depends="$(cd "$out/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/$name" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
size="$(du -k -s --exclude=DEBIAN "$root" | cut -f1)"
cat >"$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: Larkmoor Zerazori <desktop-support@larkmoor.example>
Installed-Size: $size
Depends: $depends
Recommends: nginx, postgresql
Section: net
Priority: optional
Homepage: https://www.larkmoor.example/
Description: alert service for the VESK! desktop client
 The airline's side of VESK!: it signs installations up, hands out sessions
 and the headlines published for each installation's segment, and forgets an
 installation that unregisters. State lives in PostgreSQL (or an SQLite file
 on one machine); nginx terminates TLS in front of one or more processes.
CONTROL
printf '/etc/default/%s\n/etc/nginx/sites-available/%s\n' "$name" "$name" >"$root/DEBIAN/conffiles"
install -m 0755 "$here/postinst" "$here/postrm" "$root/DEBIAN/"
(cd "$root" && find . -type f ! -path './DEBIAN/*' ! -path './etc/*' -printf '%P\0' \
    | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/conffiles" "$root/DEBIAN/md5sums"
deb="$out/${name}_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"

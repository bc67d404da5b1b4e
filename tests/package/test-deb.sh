#!/usr/bin/env bash
# The Debian package from a clean build, checked as a distribution would: its
# control data and contents, lintian, hardening-check on every ELF file, the
# manual pages, desktop files and AppStream data; the unpacked tree run from
# a scratch root; and, as root, a real installation run against the
# reference alert service as throwaway users and purged again, the removal
# unregistering the user who asked for it and leaving nothing behind but the
# users' data.
#   tests/package/test-deb.sh [--build-only] WORK_DIR
# WORK_DIR keeps the package build between runs; --build-only stops once the
# package is built.
# shellcheck disable=SC2016 # the single-quoted scripts expand their own variables
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_only=0
if [ "${1:-}" = --build-only ]; then build_only=1; shift; fi
out="$(realpath -m "${1:?usage: test-deb.sh [--build-only] WORK_DIR}")"
# shellcheck source=scripts/lib/virtual-desktop.sh
. "$src/scripts/lib/virtual-desktop.sh"

passed=0
ok() { passed=$((passed + 1)); echo "ok - $*"; }
fail() { echo "FAILED - $*" >&2; exit 1; }
check() { # check WHAT COMMAND...
    local what="$1"
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}

export LC_ALL=C TZ=UTC
work="$(mktemp -d /tmp/vesk-package-test.XXXXXX)"
chmod 755 "$work"
service_pid="" users=()
cleanup() {
    local u
    pkill_children
    if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; fi
    vd_stop
    if [ "${installed:-0}" -eq 1 ] && dpkg-query -W -f='${Status}' vesk 2>/dev/null | grep -q installed; then
        dpkg --purge vesk >/dev/null 2>&1 || true
    fi
    for u in "${users[@]}"; do
        vd_wait_for 10 "the end of $u's processes" no_process_of "$u" || true
        userdel "$u" || echo "# userdel $u failed; its processes: $(pgrep -a -U "$u")" >&2
    done
    rm -rf "$work"
}
client_pids=()
# A client run as another user writes its program's pid into a file (kept
# beside its pid in client_pid_files), so that the program is ended first and
# the user's session bus ends with it.
client_pid_files=()
gone() { ! kill -0 "$1" 2>/dev/null; }
no_process_of() { ! pgrep -U "$1" >/dev/null && ! pgrep -u "$1" >/dev/null; }
pkill_children() {
    local i f
    for i in "${!client_pids[@]}"; do
        f="${client_pid_files[$i]:-}"
        if [ -n "$f" ] && [ -s "$f" ]; then
            kill "$(cat "$f")" 2>/dev/null || true
            vd_wait_for 30 "the client's end" gone "${client_pids[$i]}" || true
        fi
        kill "${client_pids[$i]}" 2>/dev/null || true
        wait "${client_pids[$i]}" 2>/dev/null || true
    done
    client_pids=() client_pid_files=()
}
trap cleanup EXIT

# --- build ----------------------------------------------------------------

build="$out/package-build"
cmake -S "$src" --preset package -B "$build" >"$work/configure.log"
cmake --build "$build" >"$work/build.log" || { cat "$work/build.log" >&2; fail "package build"; }
rm -f "$build"/vesk_*.deb "$build"/vesk-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$build"/vesk_*.deb)"
ok "built $(basename "$deb")"
version="$(dpkg-deb -f "$deb" Version)"
if [ $build_only -eq 1 ]; then
    echo "$passed passed, 0 failed"
    exit 0
fi

# --- control data ---------------------------------------------------------

depends="$(dpkg-deb -f "$deb" Depends)"
for pkg in libxerces-c3.2 libcurl4 libssl3 libqt6widgets6 libqt6webenginewidgets6 libqt6multimedia6 \
    libqt6webenginecore6-bin libqt6webengine6-data libqt6svg6 fonts-liberation2 xdg-utils; do
    [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "Depends names $pkg: $depends"
done
ok "Depends names the libraries and the run-time packages"
check "Depends names every package once" \
    test -z "$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | sort | uniq -d)"
[[ "$depends" != *VeskLib* ]] || fail "Depends must not name the private library"
ok "the private library is not a dependency"
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
check "conffiles are the settings and the autostart entry" \
    diff <(sort "$work/control/conffiles") <(printf '/etc/vesk/Vesk.ini\n/etc/xdg/autostart/vesk-autostart.desktop\n')
check "prerm is an executable shell script" test -x "$work/control/prerm"
check "prerm parses" sh -n "$work/control/prerm"
check "no postinst or postrm: nothing runs ldconfig for the private libraries" \
    test ! -e "$work/control/postinst" -a ! -e "$work/control/postrm"

# lintian at its strictest, on the package and its debug symbols: no error
# or warning, and no override without the reason written above it.
ddeb="$(ls "$build"/vesk-dbgsym_*.ddeb)"
run_lintian() {
    lintian --fail-on none -EvIL +pedantic --show-overrides --tag-display-limit 0 "$deb" "$ddeb" \
        >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; return 1; }
    if grep -E '^[EW]: ' "$work/lintian.log" >&2; then return 1; fi
}
check "lintian finds no error or warning in vesk and vesk-dbgsym" run_lintian
overrides_have_reasons() {
    awk '/^#/ { reason = 1; next } /^[^ #]/ { if (!reason) { print; bad = 1 } reason = 0 }
         END { exit bad }' "$src/packaging/debian/lintian-overrides" >&2
}
check "every lintian override has its reason" overrides_have_reasons

# The debug symbols: one file per stripped ELF, found by build ID.
check "the debug symbols package belongs to this version" \
    test "$(dpkg-deb -f "$ddeb" Package Depends | tr '\n' ' ')" = "Package: vesk-dbgsym Depends: vesk (= $version) "
mkdir "$work/dbgsym"
dpkg-deb -x "$ddeb" "$work/dbgsym"

# --- contents, unpacked into a scratch root ------------------------------------

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/lib/vesk/Vesk usr/lib/vesk/libVeskLib.so.1 usr/lib/vesk/VeskBrowserHost \
    usr/lib/vesk/Images/featured_box_left.gif usr/lib/vesk/Images/new_message_designator.gif \
    usr/lib/vesk/hlp/Vesk.html usr/bin/veskctl etc/vesk/Vesk.ini \
    etc/xdg/autostart/vesk-autostart.desktop usr/share/applications/vesk.desktop \
    usr/share/metainfo/org.larkmoor.Vesk.metainfo.xml usr/share/icons/hicolor/scalable/apps/vesk.svg; do
    [ -f "$root/$f" ] || fail "the package holds /$f"
done
for s in 16 22 24 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${s}x${s}/apps/vesk.png")" = "${s}x${s}" ] ||
        fail "hicolor icon ${s}x${s}"
done
ok "program folder, launcher, settings, desktop files, metainfo and icons are in place"
check "the launcher links to the program" test "$(readlink "$root/usr/bin/vesk")" = ../lib/vesk/Vesk
check "the program folder's Vesk.ini links to /etc/vesk absolutely" \
    test "$(readlink "$root/usr/lib/vesk/Vesk.ini")" = /etc/vesk/Vesk.ini

# Every ELF file: stripped, its debug symbols in vesk-dbgsym, and hardened.
# Debian 12's toolchain cannot give control-flow protection (its C start
# files carry no CET property), so hardening-check does not ask for it. Its
# FORTIFY test needs at least one checked libc call in the file: the engine
# library must pass it; for the program and veskctl, whose few libc copies
# need no check, the build's compile commands show FORTIFY instead.
elves=()
while IFS= read -r -d '' f; do
    [[ "$(file -b "$f")" == ELF* ]] && elves+=("$f")
done < <(find "$root" -type f -print0)
[ ${#elves[@]} -ge 4 ] || fail "the package holds the program, veskctl and the two libraries: ${elves[*]}"
for f in "${elves[@]}"; do
    [[ "$(file -b "$f")" == *", stripped"* ]] || fail "${f#"$root"} is stripped"
    id="$(readelf -n "$f" | sed -n 's/^ *Build ID: //p')"
    [ -s "$work/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
        fail "vesk-dbgsym holds the debug symbols of ${f#"$root"}"
    hardening-check --nocfprotection --nofortify "$f" >"$work/hardening.log" ||
        { cat "$work/hardening.log" >&2; fail "hardening-check ${f#"$root"}"; }
done
ok "${#elves[@]} ELF files are stripped, have their debug symbols and pass hardening-check"
check "the engine library has FORTIFY's checked calls" \
    hardening-check --nocfprotection "$root/usr/lib/vesk/libVeskLib.so.$version"
check "every source of the package build was compiled with FORTIFY and the stack protector" \
    test "$(grep -c '"command"' "$build/compile_commands.json")" -eq \
    "$(grep '"command"' "$build/compile_commands.json" | grep -- '-D_FORTIFY_SOURCE=3' | grep -c -- '-fstack-protector-strong')"

# The documents.
for page in vesk veskctl; do
    man_page="$root/usr/share/man/man1/$page.1.gz"
    gzip -t "$man_page" || fail "$page.1.gz is gzipped"
    MANWIDTH=80 man --warnings -l "$man_page" >"$work/$page.txt" 2>"$work/man.log" ||
        fail "man -l $page.1.gz"
    if [ -s "$work/man.log" ]; then cat "$work/man.log" >&2; fail "man --warnings $page.1.gz is silent"; fi
    grep -q "VESK! $version" "$work/$page.txt" || fail "$page(1) names the version $version"
done
grep -q VESK_PROGRAM_DIR "$work/vesk.txt" || fail "vesk(1) lists VESK_PROGRAM_DIR"
grep -q '^EXIT STATUS' "$work/veskctl.txt" || fail "veskctl(1) has its exit status"
# In German and French, from the catalogues, with the same version.
for lang_heading in de:BEZEICHNUNG fr:NOM; do
    lang="${lang_heading%%:*}"
    for page in vesk veskctl; do
        man_page="$root/usr/share/man/$lang/man1/$page.1.gz"
        MANWIDTH=80 man --warnings -l "$man_page" >"$work/$page.$lang.txt" 2>"$work/man.log" ||
            fail "man -l $lang/man1/$page.1.gz"
        if [ -s "$work/man.log" ]; then cat "$work/man.log" >&2; fail "man --warnings $lang/$page.1.gz is silent"; fi
        grep -q "^${lang_heading#*:}\$" "$work/$page.$lang.txt" || fail "$page(1) in $lang is translated"
        grep -q "VESK! $version" "$work/$page.$lang.txt" || fail "$page(1) in $lang names the version"
    done
done
ok "the manual pages render without warnings, in English, German and French"
doc="$root/usr/share/doc/vesk"
check "the copyright file is machine-readable" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
check "the changelog's latest entry is this version" \
    test "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version"
check "the program loads VeskLib from its own folder" \
    grep -q "libVeskLib.so.1 => $root/usr/lib/vesk/libVeskLib.so.1" <(ldd "$root/usr/lib/vesk/Vesk")
check "veskctl loads VeskLib from the program folder" \
    grep -q "libVeskLib.so.1 => $root/usr/bin/../lib/vesk/libVeskLib.so.1" <(ldd "$root/usr/bin/veskctl")
check "the autostart entry starts the program hidden" grep -qx 'Exec=vesk --hidden' \
    "$root/etc/xdg/autostart/vesk-autostart.desktop"
check "desktop files validate" desktop-file-validate "$root/usr/share/applications/vesk.desktop" \
    "$root/etc/xdg/autostart/vesk-autostart.desktop"
desktop_translated() {
    local entry="$root/usr/share/applications/vesk.desktop" key lang
    for key in GenericName Comment Keywords; do
        for lang in de fr; do grep -q "^$key\[$lang\]=" "$entry" || return 1; done
    done
    grep -qx 'Name=VESK!' "$entry" && grep -qx 'Comment=Live updates from Larkmoor Web in the notification area' "$entry" &&
        grep -q '^Comment\[de\]=' "$root/etc/xdg/autostart/vesk-autostart.desktop"
}
check "the desktop entries carry German and French beside the English texts" desktop_translated
# Pedantic findings are allowed (the component ID has capitals, and keeps
# them), and so is Debian 12's reader not knowing <developer>, which newer
# readers want beside <developer_name>.
validate_metainfo() {
    local log="$work/appstream.log"
    appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.larkmoor.Vesk.metainfo.xml" \
        >"$log" 2>&1 || { cat "$log" >&2; return 1; }
    if grep -E '^[EWI]: ' "$log" | grep -v 'unknown-tag developer$' >&2; then return 1; fi
}
check "the metainfo validates, pedantically" validate_metainfo
metainfo_release() {
    grep -q "<release version=\"$version\" date=\"$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Date |
        date -u -f - +%F)\"" "$root/usr/share/metainfo/org.larkmoor.Vesk.metainfo.xml"
}
check "the metainfo's release is this version on the changelog's date" metainfo_release
metainfo_translated() {
    local lang metainfo="$root/usr/share/metainfo/org.larkmoor.Vesk.metainfo.xml"
    for lang in de fr; do
        grep -q "<summary xml:lang=\"$lang\">" "$metainfo" && grep -q "<p xml:lang=\"$lang\">" "$metainfo" || return 1
    done
    grep -q '<summary>Live updates from your airline in the notification area</summary>' "$metainfo"
}
check "the metainfo's summary and description come in German and French too" metainfo_translated

# --- the reference alert service ------------------------------------------------

bin="$build/bin"
"$bin/vesk-alert-service" --port-file "$work/service.port" --write-ca "$work/ca.pem" \
    --catalogue "$src/tools/alert-service/catalogue/demo.txt" >"$work/service.log" 2>&1 &
service_pid=$!
vd_wait_for 20 "the alert service" test -s "$work/service.port"
port="$(cat "$work/service.port")"
chmod 644 "$work/ca.pem"
admin() { "$bin/vesk-alert-service" admin --port-file "$work/service.port" --ca "$work/ca.pem" "$@"; }
point_at_service() { # INI
    cat >"$1" <<EOF
[Configuration]
Message URL=https://127.0.0.1:$port/vesk/service
Registration URL=https://127.0.0.1:$port/vesk/register
CA Bundle=$work/ca.pem
EOF
}
vd_start "$work"

# The welcome page goes to a stand-in for xdg-open that notes the address:
# a browser the machine happens to have would outlive the test user's
# session and leave its files in /tmp.
mkdir -p "$work/opener"
printf '#!/bin/sh\necho "$1" >>"$HOME/opened.txt"\n' >"$work/opener/xdg-open"
chmod 755 "$work/opener" "$work/opener/xdg-open"
# run_client AS_USER HOME PROGRAM: the program as that user in a home and
# XDG folders of its own, tracing what it shows into HOME/trace.txt;
# VESK_PROGRAM_DIR is not set, so the library finds its folder itself.
run_client() {
    local user="$1" home="$2" program="$3"
    local env=(env -i HOME="$home" USER="$user" PATH="$work/opener:/usr/bin:/bin" DISPLAY="$DISPLAY"
        XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=xcb
        VESK_CLIENT_TRACE="$home/trace.txt")
    if [ "$user" = "$(id -un)" ]; then
        mkdir -p "$home/runtime"
        chmod 700 "$home/runtime"
        "${env[@]}" "$program" >>"$home/client.log" 2>&1 &
        client_pid_files+=("")
    else
        runuser -u "$user" -- sh -c 'mkdir -p "$1" && chmod 700 "$1"' sh "$home/runtime"
        # A session bus of the user's own, as a desktop session has, ending
        # with the program.
        rm -f "$home/client.pid"
        runuser -u "$user" -- "${env[@]}" dbus-run-session -- \
            sh -c 'echo $$ >"$HOME/client.pid" && exec "$1"' sh "$program" >>"$work/client-$user.log" 2>&1 &
        client_pid_files+=("$home/client.pid")
    fi
    client_pids+=($!)
}
comes_up() { # HOME: the window shows and the data folder's log has the form request
    local log="$1/.local/share/Larkmoor Zerazori/Vesk/Vesk.log"
    vd_main_window >/dev/null &&
        vd_wait_for 30 "the sign-up form request in $log" grep -q \
            "Requesting URL = https://127.0.0.1:$port/vesk/service?action=installForm" "$log"
}

# The unpacked tree, run from where it lies. Its Vesk.ini links to the
# machine's /etc/vesk; an administrator points it at the scratch root's own
# settings, and those at the service.
ln -sfn "$root/etc/vesk/Vesk.ini" "$root/usr/lib/vesk/Vesk.ini"
point_at_service "$root/etc/vesk/Vesk.ini"
mkdir -p "$work/scratch-home"
run_client "$(id -un)" "$work/scratch-home" "$root/usr/bin/vesk"
check "the unpacked program comes up against the service" comes_up "$work/scratch-home"
pkill_children

# --- a real installation, removed again --------------------------------------

if [ "$(id -u)" -ne 0 ]; then
    echo "# not root: the installation into this machine was not tried"
    echo "$passed passed, 0 failed"
    exit 0
fi
if dpkg-query -W -f='${Status}' vesk 2>/dev/null | grep -q 'install ok installed'; then
    echo "# vesk is installed on this machine: the installation test leaves it alone"
    echo "$passed passed, 0 failed"
    exit 0
fi

# Three customers: the first enrolls and asks for unregistration on removal,
# the second does not ask, the third asks but never enrolled, so that the
# service does not confirm.
asks="vesk-t$$a" keeps="vesk-t$$b" never="vesk-t$$c"
# A user made now may get the number of one removed earlier, whose files
# are not this run's: only what is newer than this mark counts.
touch "$work/users-made"
for u in "$asks" "$keeps" "$never"; do
    useradd --home-dir "$work/$u" --create-home --shell /bin/sh "$u"
    users+=("$u")
done
# What the machine holds outside the users' homes, before the installation
# and after the purge (dpkg's and apt's own records aside).
system_files() {
    find /usr /etc /opt /srv /var -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache \
        -o -path /var/log -o -path /var/tmp -o -path /var/backups \) -prune -o -print 2>/dev/null | sort
}
system_files >"$work/files-before"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=1800 --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install of the package"; }
ok "the package installs with its dependencies"
newly_installed="$(sed -n 's/^\([0-9]*\) newly installed.*/\1/p' "$work/install.log")"
point_at_service /etc/vesk/Vesk.ini
check "the installed launcher is on PATH" test "$(command -v vesk)" = /usr/bin/vesk
check "man -L de vesk shows the German page" grep -q '^BEZEICHNUNG$' <(MANWIDTH=80 man -L de vesk 2>/dev/null)
check "veskctl speaks German with its installed catalogue" \
    grep -q 'unbekannter Befehl' <(env LANGUAGE= LC_ALL= LANG=de_DE.UTF-8 veskctl frob 2>&1)

run_client "$asks" "$work/$asks" /usr/bin/vesk
check "the installed program comes up against the service" comes_up "$work/$asks"
vd_sign_up "$work/$asks" Ann Lee ann.lee@example.com BOS 12345678 || fail "sign-up in the installed program"
registered() { [ "$(admin registrations | grep -c .)" -eq 1 ]; }
check "the installed program enrolls" vd_wait_for 60 "the registration" registered
id="$(admin registrations | cut -f1)"
sleep 2
pkill_children

for u in "$asks" "$never"; do
    runuser -u "$u" -- env HOME="$work/$u" \
        sh -c 'mkdir -p "$HOME/.config/vesk" && touch "$HOME/.config/vesk/unregister-on-removal"' </dev/null
done
runuser -u "$keeps" -- env HOME="$work/$keeps" sh -c \
    'mkdir -p "$HOME/.local/share/Larkmoor Zerazori/Vesk" && echo "[Settings]" >"$HOME/.local/share/Larkmoor Zerazori/Vesk/Vesk.dat"'
# A marker that its user did not make does not count.
mkdir -p "$work/$keeps/.config/vesk"
touch "$work/$keeps/.config/vesk/unregister-on-removal"

dpkg --purge vesk >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg --purge vesk"; }
installed=0
check "the removal says it unregisters the user who asked" grep -q "unregistering the installation of $asks" "$work/remove.log"
check "the removal passes over a marker its user did not make" grep -q "does not belong to $keeps" "$work/remove.log"
check "the removal reports the confirmed unregistration" \
    grep -q "^vesk: $asks: unregistered; the alert service confirmed" "$work/remove.log"
check "the removal reports the one the service did not confirm" \
    grep -q "^vesk: $never: the alert service did not confirm" "$work/remove.log"
not_registered() { ! admin registrations | grep -q "^$id"; }
check "the service no longer knows the installation" not_registered
grep -q "unregister" <(admin requests values) || fail "the service saw the unregister request"
ok "the service saw the unregister request"
check "the data of the users who asked is gone" \
    test ! -e "$work/$asks/.local/share/Larkmoor Zerazori" -a ! -e "$work/$never/.local/share/Larkmoor Zerazori"
check "the data of the other user stays" test -f "$work/$keeps/.local/share/Larkmoor Zerazori/Vesk/Vesk.dat"
for f in /usr/lib/vesk /usr/bin/vesk /usr/bin/veskctl /etc/vesk /etc/xdg/autostart/vesk-autostart.desktop; do
    [ ! -e "$f" ] || fail "$f is gone after the purge"
done
ok "the purge removes the program folder, the launchers and the settings"
# Nothing new is left but what other packages own: dependencies that this
# installation brought in. Their maintainer scripts may make files of their
# own, so once apt installed more than this package only files that look
# like ours count.
left_behind() {
    local f
    system_files | comm -13 "$work/files-before" - | while IFS= read -r f; do
        dpkg -S "$f" >/dev/null 2>&1 && continue
        if [ "${newly_installed:-1}" -gt 1 ] && ! [[ "${f,,}" == *vesk* || "${f,,}" == *larkmoor* ]]; then
            continue
        fi
        echo "$f"
    done
}
check "the purge leaves no file behind outside the users' homes" test -z "$(left_behind | tee /dev/stderr)"
for u in "$asks" "$keeps" "$never"; do
    no_process_of "$u" || fail "no process of $u is left: $(pgrep -a -U "$u"; pgrep -a -u "$u")"
    # Other tests make and remove files in /tmp meanwhile: find's complaints
    # about entries that vanished under it are not this test's concern.
    stray="$(find /tmp /var/tmp /dev/shm -xdev -user "$u" -newer "$work/users-made" -not -path "$work/*" 2>/dev/null || true)"
    [ -z "$stray" ] || fail "$u has no files outside its home: $stray"
done
ok "no process of the users is left, and no file of theirs outside their homes"
echo "$passed passed, 0 failed"

#!/usr/bin/env bash
# The Debian package from a clean build: its control data and contents, the
# unpacked tree run from a scratch root, and, as root, a real installation
# run against the reference alert service and removed again, the removal
# unregistering the user who asked for it.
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
    for u in "${users[@]}"; do userdel "$u" 2>/dev/null || true; done
    rm -rf "$work"
}
client_pids=()
pkill_children() {
    local p
    for p in "${client_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${client_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    client_pids=()
}
trap cleanup EXIT

# --- build ----------------------------------------------------------------

build="$out/package-build"
cmake -S "$src" --preset package -B "$build" >"$work/configure.log"
cmake --build "$build" >"$work/build.log" || { cat "$work/build.log" >&2; fail "package build"; }
rm -f "$build"/vesk_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$build"/vesk_*.deb)"
ok "built $(basename "$deb")"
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
[[ "$depends" != *VeskLib* ]] || fail "Depends must not name the private library"
ok "the private library is not a dependency"
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
check "conffiles are the settings and the autostart entry" \
    diff <(sort "$work/control/conffiles") <(printf '/etc/vesk/Vesk.ini\n/etc/xdg/autostart/vesk-autostart.desktop\n')
check "prerm is an executable shell script" test -x "$work/control/prerm"
check "prerm parses" sh -n "$work/control/prerm"

# --- contents, unpacked into a scratch root ------------------------------------

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/lib/vesk/Vesk usr/lib/vesk/libVeskLib.so.1 usr/lib/vesk/libVeskBrowser.so \
    usr/lib/vesk/VeskBrowserHost \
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
check "the program folder's Vesk.ini links to /etc/vesk" \
    test "$(readlink -f "$root/usr/lib/vesk/Vesk.ini")" = "$root/etc/vesk/Vesk.ini"
check "the program loads VeskLib from its own folder" \
    grep -q "libVeskLib.so.1 => $root/usr/lib/vesk/libVeskLib.so.1" <(ldd "$root/usr/lib/vesk/Vesk")
check "veskctl loads VeskLib from the program folder" \
    grep -q "libVeskLib.so.1 => $root/usr/bin/../lib/vesk/libVeskLib.so.1" <(ldd "$root/usr/bin/veskctl")
check "the autostart entry starts the program hidden" grep -qx 'Exec=vesk --hidden' \
    "$root/etc/xdg/autostart/vesk-autostart.desktop"
if command -v desktop-file-validate >/dev/null; then
    check "desktop files validate" desktop-file-validate "$root/usr/share/applications/vesk.desktop" \
        "$root/etc/xdg/autostart/vesk-autostart.desktop"
fi
if command -v appstreamcli >/dev/null; then
    validate_metainfo() {
        appstreamcli validate --no-net "$root/usr/share/metainfo/org.larkmoor.Vesk.metainfo.xml" \
            >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; return 1; }
    }
    check "the metainfo validates" validate_metainfo
fi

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

# run_client AS_USER HOME PROGRAM: the program as that user in a home and
# XDG folders of its own; VESK_PROGRAM_DIR is not set, so the library
# finds its folder itself.
run_client() {
    local user="$1" home="$2" program="$3"
    local env=(env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin DISPLAY="$DISPLAY"
        XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=xcb)
    if [ "$user" = "$(id -un)" ]; then
        mkdir -p "$home/runtime"
        chmod 700 "$home/runtime"
        "${env[@]}" "$program" >>"$home/client.log" 2>&1 &
    else
        runuser -u "$user" -- sh -c 'mkdir -p "$1" && chmod 700 "$1"' sh "$home/runtime"
        runuser -u "$user" -- "${env[@]}" "$program" >>"$work/client-$user.log" 2>&1 &
    fi
    client_pids+=($!)
}
comes_up() { # HOME: the window shows and the data folder's log has the form request
    local log="$1/.local/share/Larkmoor Zerazori/Vesk/Vesk.log"
    vd_wait_for 60 "the main window" has_window &&
        vd_wait_for 30 "the sign-up form request in $log" grep -q \
            "Requesting URL = https://127.0.0.1:$port/vesk/service?action=installForm" "$log"
}
has_window() { [ -n "$(vd_main_window)" ]; }

# The unpacked tree, run from where it lies: its Vesk.ini is the one in the
# scratch root's etc, pointed at the service as an administrator would.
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

# Two customers: the first asks for unregistration on removal, the second
# does not.
asks="vesk-t$$a" keeps="vesk-t$$b"
for u in "$asks" "$keeps"; do
    useradd --home-dir "$work/$u" --create-home --shell /bin/sh "$u"
    users+=("$u")
done
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install of the package"; }
ok "the package installs with its dependencies"
point_at_service /etc/vesk/Vesk.ini
check "the installed launcher is on PATH" test "$(command -v vesk)" = /usr/bin/vesk

run_client "$asks" "$work/$asks" /usr/bin/vesk
check "the installed program comes up against the service" comes_up "$work/$asks"
win="$(vd_main_window)"
sleep 4 # the form's page renders
vd_sign_up "$win" Ann Lee ann.lee@example.com BOS 12345678
vd_submit
registered() { [ "$(admin registrations | grep -c .)" -eq 1 ]; }
check "the installed program enrolls" vd_wait_for 60 "the registration" registered
id="$(admin registrations | cut -f1)"
sleep 2
pkill_children

runuser -u "$asks" -- sh -c 'mkdir -p "$HOME/.config/vesk" && touch "$HOME/.config/vesk/unregister-on-removal"' \
    </dev/null
runuser -u "$keeps" -- env HOME="$work/$keeps" sh -c \
    'mkdir -p "$HOME/.local/share/Larkmoor Zerazori/Vesk" && echo "[Settings]" >"$HOME/.local/share/Larkmoor Zerazori/Vesk/Vesk.dat"'
# A marker that its user did not make does not count.
mkdir -p "$work/$keeps/.config/vesk"
touch "$work/$keeps/.config/vesk/unregister-on-removal"

dpkg --purge vesk >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg --purge vesk"; }
installed=0
check "the removal says it unregisters the user who asked" grep -q "unregistering the installation of $asks" "$work/remove.log"
check "the removal passes over a marker its user did not make" grep -q "does not belong to $keeps" "$work/remove.log"
not_registered() { ! admin registrations | grep -q "^$id"; }
check "the service no longer knows the installation" not_registered
grep -q "unregister" <(admin requests values) || fail "the service saw the unregister request"
ok "the service saw the unregister request"
check "the data of the user who asked is gone" test ! -e "$work/$asks/.local/share/Larkmoor Zerazori"
check "the data of the other user stays" test -f "$work/$keeps/.local/share/Larkmoor Zerazori/Vesk/Vesk.dat"
for f in /usr/lib/vesk /usr/bin/vesk /usr/bin/veskctl /etc/vesk /etc/xdg/autostart/vesk-autostart.desktop; do
    [ ! -e "$f" ] || fail "$f is gone after the purge"
done
ok "the purge removes the program folder, the launchers and the settings"
echo "$passed passed, 0 failed"

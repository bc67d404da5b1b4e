#!/usr/bin/env bash
# The set-up path of scripts/deps.sh against stand-ins for apt-get, dpkg and
# dpkg-query in a folder of its own: it waits while another program holds the
# package manager's lock and says so once, finishes an install that was cut
# off, and without root or sudo says what is missing and exits 2.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
holder_pid=""
cleanup() {
    [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/scripts/lib" "$work/bin" "$work/holder" "$work/admin/updates"
cp "$root/scripts/deps.sh" "$work/scripts/"
cp "$root/scripts/lib/packages.sh" "$work/scripts/lib/"
echo "vesk-absent-package" >"$work/scripts/packages.txt"
touch "$work/admin/lock-frontend" "$work/calls"
chmod 666 "$work/calls"

# Every stand-in writes its command line into calls.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* @$(date +%s.%N)" >>"$STUB_CALLS"
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
echo "dpkg $*" >>"$STUB_CALLS"
case "$*" in *--configure*) rm -f "$STUB_ADMIN"/updates/* ;; esac
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
echo "sudo: a password is required" >&2
exit 1
STUB
# The other program: holds dpkg's lock as dpkg does (a POSIX record lock)
# for three seconds, then writes when it let go.
cat >"$work/holder/apt-get" <<'STUB'
#!/usr/bin/python3
import fcntl, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    open(sys.argv[2], "w").close()
    time.sleep(3)
    open(sys.argv[3], "w").write("%.3f\n" % time.time())
STUB
chmod 755 "$work"/bin/* "$work/holder/apt-get"

run_deps() {
    env PATH="$work/bin:$PATH" STUB_CALLS="$work/calls" STUB_ADMIN="$work/admin" \
        DPKG_ADMINDIR="$work/admin" PKG_LOCKS="$work/admin/lock-frontend" PKG_LOCK_TIMEOUT=60 \
        "$@" bash "$work/scripts/deps.sh" </dev/null
}

# 1. Another program holds the lock: one line says so and names it; apt-get
#    runs only after it let go.
"$work/holder/apt-get" "$work/admin/lock-frontend" "$work/held" "$work/released" &
holder_pid=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.05; done
[ -e "$work/held" ] || fail "the stand-in never took the lock"
out="$(run_deps 2>&1)" || fail "deps.sh failed while waiting: $out"
wait "$holder_pid"; holder_pid=""
[ "$(grep -c 'waiting for the package manager' <<<"$out")" -eq 1 ] || fail "not said exactly once: $out"
grep -q "waiting for the package manager, busy in process [0-9]* (apt-get)" <<<"$out" || fail "holder not named: $out"
install_at="$(sed -n 's/^apt-get .* install .*@//p' "$work/calls")"
[ -n "$install_at" ] || fail "apt-get install never ran: $(cat "$work/calls")"
awk -v a="$install_at" -v r="$(cat "$work/released")" 'BEGIN { exit !(a >= r) }' ||
    fail "apt-get ran before the lock was let go"
grep -q -- "-o DPkg::Lock::Timeout=60" "$work/calls" || fail "apt-get does not wait for the lock itself"
echo "ok: waits for the lock and says so once"

# 2. An install cut off half way: dpkg is finished first, then the install
#    goes on with the broken dependencies fixed.
: >"$work/calls"
touch "$work/admin/updates/0001"
out="$(run_deps 2>&1)" || fail "deps.sh failed after an interrupted install: $out"
configure_line="$(grep -n 'dpkg --configure -a' "$work/calls" | cut -d: -f1)"
install_line="$(grep -n '^apt-get .* install ' "$work/calls" | cut -d: -f1)"
[ -n "$configure_line" ] || fail "the cut-off install was not finished: $(cat "$work/calls")"
if [ -z "$install_line" ] || [ "$configure_line" -ge "$install_line" ]; then
    fail "dpkg --configure -a did not come before the install: $(cat "$work/calls")"
fi
grep -q 'install -y --fix-broken --no-install-recommends vesk-absent-package' "$work/calls" ||
    fail "the install does not fix what was cut off: $(cat "$work/calls")"
echo "ok: finishes a cut-off install"

# 3. Neither root nor a usable sudo: one line with the packages and the
#    command, exit 2, nothing run.
: >"$work/calls"
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
set +e
out="$(run_deps "${as_user[@]}" 2>&1)"
status=$?
set -e
[ "$status" -eq 2 ] || fail "exit $status without root, not 2: $out"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "more than one line: $out"
grep -q "missing packages: vesk-absent-package; as root, install them with: apt-get install --no-install-recommends vesk-absent-package" <<<"$out" ||
    fail "the line does not say what to do: $out"
! grep -q 'apt-get' "$work/calls" || fail "apt-get ran without root: $(cat "$work/calls")"
echo "ok: without root says what is missing"

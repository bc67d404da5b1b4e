# shellcheck shell=bash
# Installing Debian packages from the project's scripts, sourced by
# scripts/deps.sh. On a freshly booted desktop the package manager is often
# busy (unattended upgrades, a software centre), and an earlier install may
# have been cut off half way, so an install here
#   - waits for the package manager's locks (up to PKG_LOCK_TIMEOUT seconds,
#     default 30 minutes), saying once that it waits and for which process;
#   - finishes what an interrupted dpkg left half configured first;
#   - without root and without a usable sudo, says in one line what is
#     missing and how to install it, and exits 2.
#   pkg_missing PKG...    prints the packages that are not installed
#   pkg_install PKG...    installs them (the caller passes only missing ones)
# DPKG_ADMINDIR (dpkg's own variable) and PKG_LOCKS name other state folders
# and lock files, for the tests of this file.

PKG_ADMINDIR="${DPKG_ADMINDIR:-/var/lib/dpkg}"
PKG_LOCK_TIMEOUT="${PKG_LOCK_TIMEOUT:-1800}"
read -r -a PKG_LOCK_FILES <<<"${PKG_LOCKS:-$PKG_ADMINDIR/lock-frontend $PKG_ADMINDIR/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"

pkg_missing() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
    done
}

# pkg_lock_holder: "PID (NAME)" of a process holding one of the package
# manager's locks, from the kernel's table of locks; nothing when none is held.
pkg_lock_holder() {
    local file id pid
    for file in "${PKG_LOCK_FILES[@]}"; do
        [ -e "$file" ] || continue
        # /proc/locks names a locked file by major:minor:inode and its holder
        # by process id; "->" lines are processes waiting for it.
        id="$(stat -L -c '%i' "$file")"
        pid="$(awk -v inode="$id" '$2 != "->" { split($6, dev, ":"); if (dev[3] == inode) { print $5; exit } }' /proc/locks)"
        if [ -n "$pid" ] && [ -d "/proc/$pid" ]; then
            echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
            return 0
        fi
    done
}

# pkg_wait_for_locks: returns once no process holds the locks, or fails after
# PKG_LOCK_TIMEOUT seconds.
pkg_wait_for_locks() {
    local holder said="" end=$((SECONDS + PKG_LOCK_TIMEOUT))
    while holder="$(pkg_lock_holder)" && [ -n "$holder" ]; do
        if [ -z "$said" ]; then
            echo "deps: waiting for the package manager, busy in process $holder (up to $((PKG_LOCK_TIMEOUT / 60)) minutes)"
            said=1
        fi
        if [ "$SECONDS" -ge "$end" ]; then
            echo "deps: the package manager is still busy in process $holder; try again when it is done" >&2
            return 1
        fi
        sleep 1
    done
    [ -z "$said" ] || echo "deps: the package manager is free"
}

# pkg_interrupted: dpkg stopped in the middle of an earlier run (a Ctrl-C,
# a power cut), which apt refuses to go on from until it is finished.
pkg_interrupted() {
    [ -n "$(ls -A "$PKG_ADMINDIR/updates" 2>/dev/null)" ] ||
        [ -n "$(dpkg --admindir="$PKG_ADMINDIR" --audit 2>/dev/null)" ]
}

pkg_install() {
    local interrupted=""
    pkg_interrupted && interrupted=1
    [ $# -gt 0 ] || [ -n "$interrupted" ] || return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null || { [ ! -t 0 ] && ! sudo -n true 2>/dev/null; }; then
            if [ $# -gt 0 ]; then
                echo "deps: missing packages: $*; as root, install them with: apt-get install --no-install-recommends $*" >&2
            else
                echo "deps: an earlier install was cut off; as root, finish it with: dpkg --configure -a" >&2
            fi
            exit 2
        fi
        sudo=(sudo)
    fi
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o "DPkg::Lock::Timeout=$PKG_LOCK_TIMEOUT")
    pkg_wait_for_locks
    if [ -n "$interrupted" ]; then
        echo "deps: finishing an earlier install that was cut off"
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive dpkg --configure -a
        pkg_wait_for_locks
    fi
    [ $# -gt 0 ] || return 0
    echo "deps: installing $*"
    "${apt[@]}" update
    pkg_wait_for_locks
    # --fix-broken completes the dependencies an interrupted install left out.
    "${apt[@]}" install -y --fix-broken --no-install-recommends "$@"
}

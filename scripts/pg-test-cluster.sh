#!/usr/bin/env bash
# A private PostgreSQL cluster for tests: a data folder and a Unix socket
# under DIR, trusting local connections, no TCP port.
#   scripts/pg-test-cluster.sh start DIR   initdb (first time) and start;
#                                          prints the connection string
#   scripts/pg-test-cluster.sh stop DIR    stop it and remove DIR
# PostgreSQL refuses to run as root: started by root, the cluster runs as
# the unprivileged user "nobody"; its superuser is "vesk".
set -euo pipefail

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; }
[ $# -eq 2 ] || { usage >&2; exit 2; }
action="$1" dir="$2"

bin="$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "pg-test-cluster: PostgreSQL server programs not found" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

case "$action" in
    start)
        mkdir -p "$dir/socket"
        if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$dir" "$dir/socket"; fi
        chmod 0755 "$dir"
        if [ ! -f "$dir/data/PG_VERSION" ]; then
            as_owner "$bin/initdb" -D "$dir/data" --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
                -U vesk >"$dir/initdb.log" 2>&1 \
                || { cat "$dir/initdb.log" >&2; exit 1; }
        fi
        # Small and quick: no TCP, no fsync (a test cluster is thrown away),
        # enough connections for parallel test processes.
        as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
            -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c fsync=off \
                -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
            start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
        echo "postgresql:///postgres?host=$dir/socket&user=vesk"
        ;;
    stop)
        if [ -f "$dir/data/postmaster.pid" ]; then
            as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
        fi
        rm -rf "$dir"
        ;;
    *) usage >&2; exit 2 ;;
esac

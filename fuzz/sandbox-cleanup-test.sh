#!/bin/sh
# A fuzz target removes its sandbox folder however it ends: after a normal
# run at once, and after a kill -9 within a few seconds.
#   sandbox-cleanup-test.sh REPLAY-BINARY...
set -eu

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sandboxes="$work/sandboxes"
mkdir "$sandboxes"
mkfifo "$work/input"

# Waits up to five seconds for a listing of the sandboxes to be empty (want
# "empty") or not (want "made").
wait_for() {
    tries=0
    while :; do
        listing=$(ls -A "$sandboxes")
        if [ "$1" = empty ] && [ -z "$listing" ]; then return 0; fi
        if [ "$1" = made ] && [ -n "$listing" ]; then return 0; fi
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || return 1
        sleep 0.1
    done
}

for replay in "$@"; do
    name=$(basename "$replay")
    TMPDIR="$sandboxes" "$replay" "$work/input" >/dev/null 2>&1 &
    pid=$!
    # Opening the FIFO blocks the target inside its run, sandbox made.
    if ! wait_for made; then
        kill -9 "$pid"
        echo "$name: made no sandbox under TMPDIR"
        exit 1
    fi
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    if ! wait_for empty; then
        echo "$name: left its sandbox behind after a kill: $(ls -A "$sandboxes")"
        exit 1
    fi

    : >"$work/empty-input"
    TMPDIR="$sandboxes" "$replay" "$work/empty-input" >/dev/null
    if [ -n "$(ls -A "$sandboxes")" ]; then
        echo "$name: left its sandbox behind after a normal run"
        exit 1
    fi
    echo "$name: sandbox removed"
done

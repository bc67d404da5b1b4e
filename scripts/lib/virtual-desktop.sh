# shellcheck shell=bash
# A virtual desktop for the client, sourced by scripts that run it without a
# display of their own. The desktop (Xvfb, a session bus, the trayer tray
# host) and the steps a customer takes in the window come from the GUI
# tests' harness, through tests/client/gui/desktop_cli.py.
#   vd_start DIR            start it and export DISPLAY, DBUS_SESSION_BUS_ADDRESS
#                           and XDG_RUNTIME_DIR; DIR holds its log
#   vd_stop                 stop what vd_start started
#   vd_main_window          the id of the client's main window, once it shows
#                           (within a minute)
#   vd_sign_up TRACE_DIR FIRST LAST EMAIL AIRPORT [FLYER]
#                           fill in and send the sign-up form of the client
#                           whose VESK_CLIENT_TRACE is TRACE_DIR/trace.txt
#   vd_wait_for SECONDS WHAT COMMAND...

VD_CLI="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/client/gui" && pwd)/desktop_cli.py"
VD_PID=""

vd_wait_for() {
    local seconds="$1" what="$2" end
    shift 2
    end=$(($(date +%s) + seconds))
    until "$@"; do
        if [ "$(date +%s)" -ge "$end" ]; then
            echo "timed out waiting for $what" >&2
            return 1
        fi
        sleep 0.2
    done
}

vd_start() {
    local dir="$1"
    rm -f "$dir/desktop.env"
    python3 "$VD_CLI" start "$dir/desktop.env" >"$dir/desktop.log" 2>&1 &
    VD_PID=$!
    vd_wait_for 60 "the virtual desktop" vd_started "$dir/desktop.env" || true
    if [ ! -s "$dir/desktop.env" ]; then
        cat "$dir/desktop.log" >&2
        vd_stop
        return 1
    fi
    # shellcheck disable=SC1091 # written by desktop_cli.py start
    . "$dir/desktop.env"
}

# vd_started ENV_FILE: the desktop handed out its variables, or gave up.
vd_started() { [ -s "$1" ] || ! kill -0 "$VD_PID" 2>/dev/null; }

vd_stop() {
    if [ -n "$VD_PID" ]; then
        kill "$VD_PID" 2>/dev/null || true
        wait "$VD_PID" 2>/dev/null || true
    fi
    VD_PID=""
}

vd_main_window() { python3 "$VD_CLI" main-window; }

vd_sign_up() { python3 "$VD_CLI" sign-up "$@"; }

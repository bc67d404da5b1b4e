# shellcheck shell=bash
# A virtual desktop for the client, sourced by scripts that run it without a
# display of their own: Xvfb on a free display, a session bus and the trayer
# tray host, plus the steps a customer takes in the window.
#   vd_start DIR [notray]   start them; DIR holds their logs and runtime folder
#   vd_stop                 stop what vd_start started
#   vd_main_window          the id of the client's main window, if shown
#   vd_sign_up WINDOW FIRST LAST EMAIL AIRPORT FLYER
#                           type the sign-up form in and tick the consent box
#   vd_submit               press the form's button (it has the keyboard)
#   vd_wait_for SECONDS WHAT COMMAND...

VD_PIDS=()
VD_BUS_PID=""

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
    local dir="$1" tray="${2:-tray}" n=90
    for tool in Xvfb trayer xdotool dbus-daemon; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is missing; run scripts/deps.sh" >&2
            return 1
        fi
    done
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    export DISPLAY=":$n"
    unset WAYLAND_DISPLAY XAUTHORITY
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    VD_PIDS+=($!)
    vd_wait_for 10 "the virtual display" test -e "/tmp/.X11-unix/X$n" || return 1
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    export XDG_RUNTIME_DIR="$dir/runtime"
    read -r DBUS_SESSION_BUS_ADDRESS VD_BUS_PID < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
    export DBUS_SESSION_BUS_ADDRESS
    if [ "$tray" = tray ]; then
        trayer --edge top --align right --widthtype pixel --width 120 --height 28 \
            --transparent false --tint 0x404040 --SetDockType true >"$dir/trayer.log" 2>&1 &
        VD_PIDS+=($!)
        vd_wait_for 10 "the tray host" vd_has_tray || return 1
    fi
}

vd_has_tray() { [ -n "$(xdotool search --onlyvisible --class trayer 2>/dev/null)" ]; }

vd_stop() {
    local i
    for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${VD_PIDS[i]}" 2>/dev/null || true
        wait "${VD_PIDS[i]}" 2>/dev/null || true
    done
    VD_PIDS=()
    if [ -n "$VD_BUS_PID" ]; then kill "$VD_BUS_PID" 2>/dev/null || true; fi
    VD_BUS_PID=""
}

vd_main_window() { xdotool search --onlyvisible --name '^VESK! - Live Updates' 2>/dev/null | head -n 1; }

vd_sign_up() {
    local window="$1" value X=0 Y=0
    shift
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # A click on the page's text gives it the keyboard; the form's fields
    # follow one Tab apart, then the consent box and the button.
    xdotool mousemove --sync $((X + 200)) $((Y + 230)) click 1
    sleep 0.5
    for value in "$@"; do
        xdotool key --clearmodifiers Tab
        sleep 0.2
        xdotool type --delay 40 "$value"
    done
    for value in Tab space Tab; do
        xdotool key --clearmodifiers "$value"
        sleep 0.2
    done
}

vd_submit() { xdotool key --clearmodifiers Return; }

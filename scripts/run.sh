#!/usr/bin/env bash
# The main job: installs what is missing, builds the release configuration
# and runs VESK! against the reference alert service on loopback, with a
# program folder and a data folder of its own, so that nothing of yours is
# touched. When VESK! exits, the service stops.
#   scripts/run.sh                    run the demo on your desktop
#   scripts/run.sh --keep-data DIR    keep the data folder (and the service's
#                                     registrations) in DIR, so that a later
#                                     run with the same DIR starts enrolled
#   scripts/run.sh --screenshot [DIR] run it on a virtual display of its own,
#                                     sign up, and write PNGs into DIR
#                                     (default build/screenshots)
#   scripts/run.sh --push [FILE]      from a second terminal: push a headline
#                                     (default: the alert service's
#                                     catalogue/pushed.txt) into the running demo
#   scripts/run.sh --no-build ...     use what is built already
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

usage() { sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; }

mode=run keep="" shots="" push_file="" build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --keep-data)
            [ $# -ge 2 ] || { echo "run: --keep-data needs a folder" >&2; exit 2; }
            keep="$(realpath -m "$2")"; shift ;;
        --screenshot)
            mode=screenshot
            if [ $# -ge 2 ] && [ "${2#-}" = "$2" ]; then shots="$2"; shift; fi ;;
        --push)
            mode=push
            if [ $# -ge 2 ] && [ "${2#-}" = "$2" ]; then push_file="$(realpath "$2")"; shift; fi ;;
        --no-build) build=0 ;;
        -h|--help) usage; exit 0 ;;
        *) echo "run: unknown option $1" >&2; usage >&2; exit 2 ;;
    esac
    shift
done

if [ "$mode" = screenshot ] && [ -n "$keep" ]; then
    echo "run: --screenshot pictures a first start; it does not go with --keep-data" >&2
    exit 2
fi

bin="$root/build/release/bin"
state="$root/build/demo"      # where a running demo leaves its address for --push
catalogue="$root/tools/alert-service/catalogue"

# --- pushing into a running demo -------------------------------------------

# next_poll LOG: the time of the client's next regular poll, from the initial
# wait it logged at its last start; polls follow every 30 minutes from there.
next_poll() {
    local line stamp wait first now
    line="$(grep -a 'Polling will start in' "$1" 2>/dev/null | tail -n 1)" || return 1
    [ -n "$line" ] || return 1
    stamp="$(date -d "${line:0:19}" +%s)" || return 1
    wait="$(sed -n 's/.*Polling will start in \([0-9]*\) seconds.*/\1/p' <<<"$line")"
    now="$(date +%s)"
    first=$((stamp + wait))
    while [ "$first" -le "$now" ]; do first=$((first + 1800)); done
    echo "$first"
}

if [ "$mode" = push ]; then
    if [ ! -f "$state/current/service.port" ]; then
        echo "run: no demo is running (start one with scripts/run.sh)" >&2
        exit 1
    fi
    current="$(cd "$state/current" && pwd -P)"
    file="${push_file:-$catalogue/pushed.txt}"
    if [ -z "$push_file" ]; then
        # A new id at every push: a known id would replace that headline.
        sed "s/^\[\(.*\)\]$/[\1-$(date +%H%M%S)]/" "$catalogue/pushed.txt" >"$current/pushed.txt"
        file="$current/pushed.txt"
    fi
    "$bin/vesk-alert-service" admin --port-file "$current/service.port" --ca "$current/ca.pem" push "$file"
    echo "VESK! shows it when it next asks the service:"
    if when="$(next_poll "$(cat "$current/log-path")")"; then
        echo "  - at its next regular poll, $(date -d "@$when" +%H:%M:%S) (in $(( (when - $(date +%s)) / 60 )) min), then every 30 minutes;"
    else
        echo "  - at its next regular poll (every 30 minutes);"
    fi
    echo "  - at once when it starts: choose Exit in its tray menu, then press Enter in the demo's terminal;"
    echo "  - with Connect Now in the tray menu, offered while the tray shows the attention icon."
    exit 0
fi

# --- set-up and build -------------------------------------------------------

have_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }
if [ "$mode" = run ] && ! have_display; then
    cat >&2 <<'EOF'
run: there is no display to show VESK! on (neither DISPLAY nor WAYLAND_DISPLAY is set).
  Run it in a desktop session, or on a virtual X server (it runs; nothing shows):
      xvfb-run -a -s '-screen 0 1024x768x24' scripts/run.sh
  Or let it sign up on a virtual display of its own and take pictures:
      scripts/run.sh --screenshot      (PNGs in build/screenshots)
EOF
    exit 1
fi

if [ $build -eq 1 ]; then
    bash scripts/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target Vesk VeskBrowserHost VeskProgramFiles vesk-alert-service veskctl
fi
for f in Vesk VeskBrowserHost vesk-alert-service; do
    if [ ! -e "$bin/$f" ]; then
        echo "run: $bin/$f is missing; build without --no-build" >&2
        exit 1
    fi
done

# --- on a virtual display: pictures ------------------------------------------

# The GUI tests' screenshot pipeline takes the demo's path: the form, filled
# in, the first headlines, the desktop with tray icon and notification, and
# the follow-up texts of expired headlines four minutes later.
if [ "$mode" = screenshot ]; then
    command -v import >/dev/null || { echo "run: ImageMagick is missing; run scripts/deps.sh" >&2; exit 1; }
    exec python3 tests/client/gui/screenshots.py --bin "$bin" --catalogue "$catalogue/demo.txt" \
        "${shots:-build/screenshots}" signup-form=1-signup signup-filled=2-signup-filled \
        headlines=3-headlines desktop=4-desktop follow-up=5-follow-up
fi

# --- the throwaway world ----------------------------------------------------

work="$(mktemp -d "${TMPDIR:-/tmp}/vesk-demo.XXXXXX")"
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$(readlink "$state/current" 2>/dev/null)" = "$work" ]; then rm -f "$state/current"; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    data_root="$keep"
else
    data_root="$work"
fi
mkdir -p "$data_root/home" "$data_root/data" "$data_root/config" "$data_root/cache"

# The reference alert service on a free loopback port, with a certificate of
# its own; registrations are kept with the data, so that kept data stays
# enrolled.
"$bin/vesk-alert-service" --port 0 --port-file "$work/service.port" --write-ca "$work/ca.pem" \
    --catalogue "$catalogue/demo.txt" --state "$data_root/service-registrations.txt" \
    >"$work/service.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/service.port" ] && grep -q listening "$work/service.log" && break
    if ! kill -0 "${pids[0]}" 2>/dev/null; then cat "$work/service.log" >&2; exit 1; fi
    sleep 0.1
done
port="$(cat "$work/service.port")"
service="https://127.0.0.1:$port"

# The program folder: the library finds it as its own folder, so the program
# and the libraries are copies (a link would lead it back into the build
# tree); the pictures and the manual are links.
program="$work/program"
mkdir -p "$program"
cp -a "$bin/Vesk" "$bin"/libVeskLib.so* "$bin/VeskBrowserHost" "$bin/veskctl" \
    "$program/"
ln -s "$bin/Images" "$program/Images"
ln -s "$bin/hlp" "$program/hlp"
ln -s "$bin/lang" "$program/lang"
cp "$work/ca.pem" "$program/ca.pem"
cat >"$program/Vesk.ini" <<EOF
; Written by scripts/run.sh for one demo run.
[Configuration]
Message URL=$service/vesk/service
Registration URL=$service/vesk/register
CA Bundle=ca.pem
EOF

# The client's environment: a home and XDG folders of its own, while the
# desktop session (display, session bus, sound server) stays yours.
if [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-/nonexistent}/.Xauthority" ]; then
    export XAUTHORITY="$HOME/.Xauthority"
fi
if [ -z "${PULSE_COOKIE:-}" ] && [ -f "${HOME:-/nonexistent}/.config/pulse/cookie" ]; then
    export PULSE_COOKIE="$HOME/.config/pulse/cookie"
fi
export HOME="$data_root/home" XDG_DATA_HOME="$data_root/data" \
    XDG_CONFIG_HOME="$data_root/config" XDG_CACHE_HOME="$data_root/cache"
unset VESK_PROGRAM_DIR
vesk_data="$XDG_DATA_HOME/Larkmoor Zerazori/Vesk"

mkdir -p "$state"
echo "$vesk_data/Vesk.log" >"$work/log-path"
ln -sfn "$work" "$state/current"

start_client() {
    "$program/Vesk" >>"$work/client.log" 2>&1 &
    client_pid=$!
    pids+=("$client_pid")
}

# --- on your desktop -----------------------------------------------------------

cat <<EOF

VESK! demo
  alert service   $service   (its log: $work/service.log)
  program folder  $program
  data folder     $vesk_data
  the log         $vesk_data/Vesk.log

Sign up in the VESK! window; headlines arrive within seconds and change over
the next minutes. From a second terminal, push a new headline:
    scripts/run.sh --push
Links and the welcome page open in your web browser, which does not know the
demo service's certificate (it is made afresh at every start): let it through.
EOF
[ -n "$keep" ] && echo "The data is kept in $keep."

while :; do
    start_client
    status=0
    wait "$client_pid" || status=$?
    pids=("${pids[@]:0:${#pids[@]}-1}")
    echo "VESK! has exited (status $status)."
    [ -t 0 ] || break
    read -r -p "Press Enter to start VESK! again (it asks the service at once), or q and Enter to stop the demo: " answer || break
    [ -z "$answer" ] || break
done
echo "Stopping the alert service."

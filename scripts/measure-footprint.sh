#!/usr/bin/env bash
# Measures the desktop client's footprint under Xvfb with a tray host: PSS
# summed over the process tree when started hidden, while shown and after
# hiding, idle CPU time, the tray icon's latency and when the web renderer
# ends after the window is hidden.
#   scripts/measure-footprint.sh [seconds the view is kept after hiding]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin="${VESK_BIN_DIR:-$PWD/build/release/bin}"
if [ ! -x "$bin/VeskDriven" ]; then
    cmake --preset release >/dev/null && cmake --build --preset release --target VeskDriven VeskBrowser VeskProgramFiles
fi
cd tests/client/gui
VESK_BIN_DIR="$bin" python3 footprint.py "${1:-30}"

#!/usr/bin/env bash
# Measures the desktop client's footprint under Xvfb with a tray host beside
# two feed readers that also live in the tray (Debian's rssguard and
# quiterss, installed when missing): RSS and process count of each program's
# tree when started hidden, shown and a while after hiding, exec -> tray icon
# and tray click -> page shown. The peers run in a private network namespace
# with two feeds on loopback, so this needs root.
#   scripts/measure-footprint.sh [--release S] [--after S] [--rounds N] [--no-peers]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin="${VESK_BIN_DIR:-$PWD/build/release/bin}"
if [ ! -x "$bin/VeskDriven" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target VeskDriven VeskBrowserHost VeskProgramFiles
fi
if [[ " $* " != *" --no-peers "* ]]; then
    bash scripts/deps.sh rssguard quiterss
fi
cd tests/client/gui
VESK_BIN_DIR="$bin" exec python3 footprint.py "$@"

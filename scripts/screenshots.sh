#!/usr/bin/env bash
# Saves PNGs of the client's main window in each visible state and of its
# tray menu, taken from the real program against the reference alert
# service under Xvfb with a tray host.
#   scripts/screenshots.sh [output folder] [SHOT[=NAME] ...]
# (default build/screenshots; SHOTs as tests/client/gui/screenshots.py --help
# lists them, default every one but the four-minute follow-up)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out="$(realpath -m "${1:-build/screenshots}")"
shift || true
bin="${VESK_BIN_DIR:-$PWD/build/debug/bin}"
if [ ! -x "$bin/Vesk" ] || [ ! -x "$bin/vesk-alert-service" ]; then
    cmake --preset debug >/dev/null &&
        cmake --build --preset debug --target Vesk VeskBrowserHost VeskProgramFiles vesk-alert-service
fi
exec python3 tests/client/gui/screenshots.py --bin "$bin" "$out" "$@"

#!/usr/bin/env bash
# The main job: installs what is missing, builds the release configuration
# and starts the client against a local reference alert service in a
# throwaway data folder. The desktop client is not part of the build yet:
# for now this builds everything that exists and says so.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ ! -x build/release/bin/Vesk ]; then
    echo "run: the engine library is built (build/release/bin); the desktop client comes with a later change."
    exit 0
fi

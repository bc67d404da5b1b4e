#!/usr/bin/env bash
# The one command that sets up and passes the tests on a fresh Debian 12
# machine: installs what is missing, checks the format, builds from scratch
# and runs the whole suite in the debug build and under AddressSanitizer +
# UBSan and ThreadSanitizer.
#   scripts/test.sh            everything
#   scripts/test.sh --quick    debug build only
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

quick=0
for arg in "$@"; do
    case "$arg" in
        --quick) quick=1 ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
        *) echo "unknown option $arg" >&2; exit 2 ;;
    esac
done

bash scripts/deps.sh
bash scripts/check-format.sh
bash scripts/check-shell.sh

presets=(debug)
if [ $quick -eq 0 ]; then presets+=(asan tsan); fi

export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
for preset in "${presets[@]}"; do
    echo "=== $preset ==="
    rm -rf "build/$preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" -j "$CTEST_PARALLEL_LEVEL"
done

#!/usr/bin/env bash
# Fails when any tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
fmt="$(command -v clang-format-14 || command -v clang-format)"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' '*.hpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ ${#files[@]} -eq 0 ]; then exit 0; fi
if ! "$fmt" --dry-run --Werror "${files[@]}"; then
    echo "format: run  $fmt -i \$(git ls-files '*.h' '*.cpp')  to fix" >&2
    exit 1
fi
echo "format: ${#files[@]} files clean"

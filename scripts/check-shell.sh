#!/usr/bin/env bash
# Fails when shellcheck finds anything in the project's shell scripts: every
# tracked *.sh file and the package's maintainer scripts.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.sh' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
shellcheck -x "${files[@]}"
# The maintainer scripts are templates for configure_file.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in packaging/debian/*.in; do
    head -n 1 "$t" | grep -q '^#!' || continue
    sed 's/@[A-Z_]*@/\/usr\/bin/g' "$t" >"$work/$(basename "$t" .in)"
    shellcheck -s sh "$work/$(basename "$t" .in)"
done
echo "shell: ${#files[@]} scripts and the maintainer scripts clean"

#!/usr/bin/env bash
# Installs every Debian package listed in scripts/packages*.txt that is not
# installed yet, or the packages named on the command line. Needs root (or
# sudo) only when something is missing; waits while another program is
# installing packages, and finishes an install that was cut off before.
#   scripts/deps.sh            the packages the build and the tests need
#   scripts/deps.sh PKG...     just these
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/lib/packages.sh
source "$here/lib/packages.sh"

if [ $# -gt 0 ]; then
    wanted=("$@")
else
    mapfile -t wanted < <(cat "$here"/packages*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
fi
mapfile -t missing < <(pkg_missing "${wanted[@]}")

if [ ${#missing[@]} -eq 0 ] && ! pkg_interrupted; then
    echo "deps: all ${#wanted[@]} packages present"
    exit 0
fi
pkg_install "${missing[@]}"

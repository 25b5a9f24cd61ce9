#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: lintian finds no error
# and no warning (notes of the "I:" kind are printed, not counted).
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
work=$(mktemp -d /tmp/lintiantest-XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
# (lintian's note that it runs as root is left out of the output.)
status=0
lintian --display-info --fail-on error,warning "$work"/*.deb 2>&1 |
    grep -vFx 'running with root privileges is not recommended!' || status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "FAIL: lintian reports errors or warnings" >&2; exit 1; }
echo "ok"

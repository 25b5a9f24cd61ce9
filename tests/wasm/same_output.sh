#!/usr/bin/env bash
# Runs a program built natively and its WebAssembly build under node with the
# same arguments; both must succeed and print exactly the same.
#   same_output.sh NATIVE NODE PROGRAM.js [ARGUMENTS...]
set -euo pipefail
native=$1 node=$2 wasm=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$native" "$@" >"$out/native"
"$node" "$wasm" "$@" >"$out/wasm"
if ! diff "$out/native" "$out/wasm" >"$out/diff"; then
    echo "The two builds print differently (< native, > WebAssembly):"
    head -n 40 "$out/diff"
    exit 1
fi
echo "$(wc -l <"$out/native") lines alike"

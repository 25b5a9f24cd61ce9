#!/usr/bin/env bash
# Runs one fuzz target.
#   run_fuzzer.sh --replay FUZZER SEEDS: every saved input in the folder SEEDS
#     once; any crash, sanitizer report or broken rule fails it.
#   run_fuzzer.sh FUZZER SEEDS [SECONDS]: fuzzing for a bounded time, starting
#     from the seeds (read only) plus what earlier runs found (kept in the
#     build folder). Any crash, sanitizer report, timeout or broken rule
#     fails the run and leaves the input in artifacts/. Either way its
#     summary line is printed and left in NAME.summary in the build folder.
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ "$1" = --replay ]; then
    fuzzer=$2 seeds=$3
    inputs=("$seeds"/*)
    status=0
    # Files, not folders, on the command line: libFuzzer runs each once.
    "$fuzzer" -timeout=10 -rss_limit_mb=2048 "${inputs[@]}" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log"
        echo "$(basename "$fuzzer"): a saved input fails (status $status)"
        exit 1
    fi
    echo "$(basename "$fuzzer"): ${#inputs[@]} saved inputs replayed"
    exit 0
fi
fuzzer=$1 seeds=$2 seconds=${3:-30}
name=$(basename "$fuzzer")
found="$PWD/corpus/$name"
mkdir -p "$found" artifacts
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$PWD/artifacts/$name-" \
    "$found" "$seeds" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    input=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    summary="$name: FOUND something (status $status) after ${runs:-?} executions; input: ${input:-none saved}"
    echo "$summary" | tee "$PWD/$name.summary"
    exit 1
fi
summary="$name: ${runs:-?} executions in $seconds s, corpus $(ls "$found" | wc -l) inputs"
echo "$summary" | tee "$PWD/$name.summary"

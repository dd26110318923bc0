#!/usr/bin/env bash
# The fixed cost of one libflerp call, counted with callgrind: the
# instructions of one further flerp_translate without user words on an
# empty text and on ten bytes, the first call (which sets the engine up)
# left out by counting 11 calls against 1.
# Usage: bench/library_call_cost.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
source bench/callgrind_setup.sh
callgrind_setup library_calls
# Prints the instructions of COUNT calls on TEXT.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        --toggle-collect='measured_call(*' \
        "$build_dir/bench/library_calls" "$1" "$2" >/dev/null 2>"$out/valgrind.txt"
    sed -n 's/^summary: //p' "$out/callgrind.out"
}
for text in "" "water koud"; do
    one=$(count "$text" 1)
    eleven=$(count "$text" 11)
    awk -v one="$one" -v eleven="$eleven" -v n="${#text}" 'BEGIN {
        printf "flerp_translate, %d bytes: %d instructions a further call (the first: %d)\n",
            n, (eleven - one) / 10, one }'
done

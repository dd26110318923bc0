#!/usr/bin/env bash
# Counts the machine instructions translate_text spends per input byte on
# the Dutch Debian FAQ (or the file in RARIDEVE_BENCH_TEXT), with callgrind.
# Usage: bench/instructions_per_byte.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
cmake --build "$build_dir" --target engine_translate_once >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --toggle-collect='translate_text(*' \
    "$build_dir/bench/engine_translate_once" >"$out/driver.txt" 2>"$out/valgrind.txt"

bytes=$(sed -n 's/^input bytes: //p' "$out/driver.txt")
instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
awk -v i="$instructions" -v b="$bytes" 'BEGIN {
    printf "translate_text: %d instructions for %d bytes: %.1f instructions per byte\n", i, b, i / b }'

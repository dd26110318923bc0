#!/usr/bin/env bash
# Counts machine instructions per input byte on the Dutch Debian FAQ (or the
# file in RARIDEVE_BENCH_TEXT), with callgrind: translate_text alone, and
# the whole `flerp --no-words` process on the text in UTF-8 and in
# Windows-1252.
# Usage: bench/instructions_per_byte.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
source bench/callgrind_setup.sh
callgrind_setup engine_translate_once flerp
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --toggle-collect='translate_text(*' \
    "$build_dir/bench/engine_translate_once" >"$out/driver.txt" 2>"$out/valgrind.txt"

bytes=$(sed -n 's/^input bytes: //p' "$out/driver.txt")
instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
awk -v i="$instructions" -v b="$bytes" 'BEGIN {
    printf "translate_text: %d instructions for %d bytes: %.1f instructions per byte\n", i, b, i / b }'

text=${RARIDEVE_BENCH_TEXT:-$build_dir/bench/debian-faq.nl.txt}
cp "$text" "$out/utf-8.txt"
iconv -f UTF-8 -t WINDOWS-1252 "$text" >"$out/windows-1252.txt"
for encoding in utf-8 windows-1252; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$encoding.out" \
        "$build_dir/cli/flerp" --no-words "$out/$encoding.txt" >/dev/null 2>"$out/valgrind.txt"
    bytes=$(stat -c %s "$out/$encoding.txt")
    instructions=$(sed -n 's/^summary: //p' "$out/$encoding.out")
    awk -v i="$instructions" -v b="$bytes" -v e="$encoding" 'BEGIN {
        printf "flerp process, %s: %d instructions for %d bytes: %.1f instructions per byte\n", e, i, b, i / b }'
done

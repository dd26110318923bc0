#!/usr/bin/env bash
# What an unchanged user word file costs each further translation, counted
# with callgrind: the instructions of one translation of a short sentence,
# and per byte of the Dutch FAQ, with a word file of PAIRS pairs
# (PART_PERCENT of them part words) against none.
# Usage: bench/word_file_cost.sh [BUILD_DIR] [PAIRS] [PART_PERCENT]
#        (default: build 10000 0)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
pairs=${2:-10000}
parts=${3:-0}
source bench/callgrind_setup.sh
callgrind_setup word_file_cost
# Prints "instructions bytes" of one measured translation.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        --toggle-collect='*measured_translation*' \
        "$build_dir/bench/word_file_cost" "$1" "$parts" "$2" >"$out/driver.txt" 2>"$out/valgrind.txt"
    echo "$(sed -n 's/^summary: //p' "$out/callgrind.out") $(sed -n 's/^input bytes: //p' "$out/driver.txt")"
}
read -r sentence_none _ < <(count 0 sentence)
read -r sentence_words _ < <(count "$pairs" sentence)
read -r prose_none bytes < <(count 0 prose)
read -r prose_words _ < <(count "$pairs" prose)
awk -v sn="$sentence_none" -v sw="$sentence_words" -v pn="$prose_none" -v pw="$prose_words" -v b="$bytes" \
    -v pairs="$pairs" -v parts="$parts" 'BEGIN {
    printf "word file: %d pairs, %d%% of them part words\n", pairs, parts
    printf "sentence, one further translation: %d instructions without a word file, %d with (%+d)\n",
        sn, sw, sw - sn
    printf "Dutch FAQ (%d bytes): %.1f instructions per byte without, %.1f with (%+.1f%%)\n",
        b, pn / b, pw / b, (pw - pn) * 100 / pn }'

#!/usr/bin/env bash
# What a user word file of PAIRS pairs (PART_PERCENT of them part words)
# costs, counted with callgrind:
# - each further translation in one process (the tables kept): one short
#   sentence, and per byte of the Dutch FAQ, against no word file;
# - the whole `flerp` process: loading the file (file bytes to word tables),
#   per pair, from flerp on an empty text with and without the file, and the
#   FAQ per byte with and without it.
# Usage: bench/word_file_cost.sh [BUILD_DIR] [PAIRS] [PART_PERCENT]
#        (default: build 10000 0)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
pairs=${2:-10000}
parts=${3:-0}
source bench/callgrind_setup.sh
callgrind_setup word_file_cost flerp bench_text
faq=$build_dir/bench/debian-faq.nl.txt
# Prints "instructions bytes" of one measured translation.
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        --toggle-collect='*measured_translation*' \
        "$build_dir/bench/word_file_cost" "$1" "$parts" "$2" >"$out/driver.txt" 2>"$out/valgrind.txt"
    echo "$(sed -n 's/^summary: //p' "$out/callgrind.out") $(sed -n 's/^input bytes: //p' "$out/driver.txt")"
}
# Prints the instructions of the whole flerp process: words option, input.
count_flerp() {
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        "$build_dir/cli/flerp" "$1" "$2" >/dev/null 2>"$out/valgrind.txt"
    sed -n 's/^summary: //p' "$out/callgrind.out"
}
read -r sentence_none _ < <(count 0 sentence)
read -r sentence_words _ < <(count "$pairs" sentence)
read -r prose_none bytes < <(count 0 prose)
read -r prose_words _ < <(count "$pairs" prose)
"$build_dir/bench/word_file_cost" "$pairs" "$parts" write "$out/words.ini"
"$build_dir/bench/word_file_cost" 0 "$parts" write "$out/none.ini"
: >"$out/empty.txt"
load_none=$(count_flerp "--words=$out/none.ini" "$out/empty.txt")
load_words=$(count_flerp "--words=$out/words.ini" "$out/empty.txt")
faq_none=$(count_flerp "--words=$out/none.ini" "$faq")
faq_words=$(count_flerp "--words=$out/words.ini" "$faq")
faq_bytes=$(stat -c %s "$faq")
awk -v sn="$sentence_none" -v sw="$sentence_words" -v pn="$prose_none" -v pw="$prose_words" -v b="$bytes" \
    -v ln="$load_none" -v lw="$load_words" -v fn="$faq_none" -v fw="$faq_words" -v fb="$faq_bytes" \
    -v pairs="$pairs" -v parts="$parts" 'BEGIN {
    printf "word file: %d pairs, %d%% of them part words\n", pairs, parts
    printf "sentence, one further translation: %d instructions without a word file, %d with (%+d)\n",
        sn, sw, sw - sn
    printf "Dutch FAQ (%d bytes), one further translation: %.1f instructions per byte without, %.1f with (%+.1f%%)\n",
        b, pn / b, pw / b, (pw - pn) * 100 / pn
    if (pairs > 0) printf "flerp, loading the word file: %.0f instructions per pair\n", (lw - ln) / pairs
    printf "flerp on the Dutch FAQ: %.1f instructions per byte without, %.1f with (%.2f times)\n",
        fn / fb, fw / fb, fw / fn }'

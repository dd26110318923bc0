#!/usr/bin/env bash
# What the layers around the scanner cost in the whole `flerp --no-words`
# process on the Dutch Debian FAQ (or the file in RARIDEVE_BENCH_TEXT), in
# UTF-8 and in Windows-1252: instructions per input byte, with callgrind,
# counted inclusively per function.
#   start      the process before main (loading, relocation, static data)
#   survey     the first pass, deciding the encoding
#   input      the conversion to engine bytes (EngineBytesSource::next_chunk)
#   lines      handing the scanner its lines (input_next_line, less the
#              chunk changes it calls)
#   compose    accent composition (compose_accents_piece)
#   output     trailing white space and the encoding back (pass_untrimmed)
# Usage: bench/encoding_layers.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
source bench/callgrind_setup.sh
callgrind_setup flerp
text=${RARIDEVE_BENCH_TEXT:-$build_dir/bench/debian-faq.nl.txt}
cp "$text" "$out/utf-8.txt"
iconv -f UTF-8 -t WINDOWS-1252 "$text" >"$out/windows-1252.txt"

# The inclusive count of the function whose name matches: callgrind lists a
# function once per source file its code comes from (inlined code apart),
# and the largest of those counts is the whole function's, as its callers
# see it.
inclusive() {  # annotation, pattern
    grep -E "$2" <<<"$1" | awk '{ gsub(",", "", $1); if ($1 + 0 > max) max = $1 + 0 } END { print max + 0 }'
}

for encoding in utf-8 windows-1252; do
    valgrind --tool=callgrind --callgrind-out-file="$out/$encoding.out" \
        "$build_dir/cli/flerp" --no-words "$out/$encoding.txt" >/dev/null 2>"$out/valgrind.txt"
    annotation=$(callgrind_annotate --inclusive=yes --threshold=100 "$out/$encoding.out")
    bytes=$(stat -c %s "$out/$encoding.txt")
    total=$(sed -n 's/^summary: //p' "$out/$encoding.out")
    main=$(inclusive "$annotation" '\?\?\?:\(below main\)')
    stream=$(inclusive "$annotation" 'translate_stream\(StreamIo const&\)')
    chunks=$(inclusive "$annotation" 'translate_chunks\(TextSource&, TextSink&\)')
    lines=$(inclusive "$annotation" 'input_next_line\(char\*, int\)')
    next=$(inclusive "$annotation" 'next_input_chunk\(\)')
    input=$(inclusive "$annotation" 'EngineBytesSource::next_chunk')
    compose=$(inclusive "$annotation" 'compose_accents_piece')
    output=$(inclusive "$annotation" 'pass_untrimmed')
    awk -v e="$encoding" -v b="$bytes" -v total="$total" -v start="$((total - main))" \
        -v survey="$((stream - chunks))" -v input="${input:-0}" -v lines="$((lines - next))" \
        -v compose="${compose:-0}" -v output="${output:-0}" 'BEGIN {
        printf "%s, %d bytes: whole process %.1f instructions per byte\n", e, b, total / b
        printf "  start %.2f  survey %.2f  input %.2f  lines %.2f  compose %.2f  output %.2f\n",
            start / b, survey / b, input / b, lines / b, compose / b, output / b }'
done

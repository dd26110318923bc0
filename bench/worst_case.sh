#!/usr/bin/env bash
# Counts machine instructions per input byte of the whole `flerp` process,
# with callgrind, on inputs built to be hard for the scanner: long runs of
# one letter and of mixed letters, with and without user part words of 20
# letters and more that begin like the run, a tag that never closes, long
# white space and word pairs. Each input is about 200 kB.
# Usage: bench/worst_case.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
source bench/callgrind_setup.sh
callgrind_setup flerp
python3 - "$out" <<'PY'
import random, sys
out = sys.argv[1]
random.seed(14)
size = 200_000
def fill(name, piece):
    text = ""
    while len(text) < size:
        text += piece()
    open(f"{out}/{name}.txt", "w").write(text)
fill("one-letter-runs", lambda: "a" * 8000 + ". ")
fill("mixed-letter-runs", lambda: "".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(8000)) + ". ")
fill("ab-runs", lambda: "".join(random.choice("ab") for _ in range(8000)) + ". ")
fill("dutch-word-runs", lambda: "ontwikkelingsomgeving" * 380 + ". ")
fill("open-tag", lambda: "<" + "x" * 8000 + "\n")
fill("white-space", lambda: " " * 8000 + "a")
fill("word-pairs", lambda: "op het " * 1000 + ". ")
open(f"{out}/long-part-words.ini", "w").write(
    "[Flerps Wogts]\n"
    "P" + "a" * 24 + "#a24\n"
    "P" + "ab" * 12 + "#ab24\n"
    "P" + "ontwikkelingsomgevinge" + "#o22\n")
PY
count() {  # name, words option
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        "$build_dir/cli/flerp" "$2" "$out/$1.txt" >/dev/null 2>"$out/valgrind.txt"
    bytes=$(stat -c %s "$out/$1.txt")
    instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
    awk -v i="$instructions" -v b="$bytes" -v n="$1" -v w="$2" 'BEGIN {
        sub(/=.*\//, "=", w); printf "%-18s %-28s %8.1f instructions per byte\n", n, w, i / b }'
}
for input in one-letter-runs mixed-letter-runs ab-runs dutch-word-runs open-tag white-space word-pairs; do
    count "$input" --no-words
done
for input in one-letter-runs ab-runs dutch-word-runs; do
    count "$input" "--words=$out/long-part-words.ini"
done

#!/usr/bin/env bash
# Counts machine instructions per input byte of the whole `flerp` process,
# with callgrind, on inputs built to be hard for the scanner: runs of each
# single letter a-z and A-Z of 100, 1,000, 4,000 and 8,191 characters (the
# costliest letter of each length is shown), long runs of mixed letters, with and without user part words of 20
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
for letter in "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ":
    for length in (100, 1000, 4000, 8191):
        fill(f"run-{length}-{letter}", lambda: letter * length + ". ")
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
per_byte() {  # name, words option: instructions per byte of the whole process
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        "$build_dir/cli/flerp" "$2" "$out/$1.txt" >/dev/null 2>"$out/valgrind.txt"
    bytes=$(stat -c %s "$out/$1.txt")
    instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
    awk -v i="$instructions" -v b="$bytes" 'BEGIN { printf "%.1f", i / b }'
}
show() {  # name, words option, figure
    awk -v n="$1" -v w="$2" -v f="$3" 'BEGIN {
        sub(/=.*\//, "=", w); printf "%-22s %-28s %8.1f instructions per byte\n", n, w, f }'
}
count() { show "$1" "$2" "$(per_byte "$1" "$2")"; }
for length in 100 1000 4000 8191; do
    worst=0 worst_letter=
    for letter in {a..z} {A..Z}; do
        figure=$(per_byte "run-$length-$letter" --no-words)
        if awk -v f="$figure" -v w="$worst" 'BEGIN { exit !(f > w) }'; then worst=$figure worst_letter=$letter; fi
    done
    show "runs of $length, worst $worst_letter" --no-words "$worst"
done
for input in one-letter-runs mixed-letter-runs ab-runs dutch-word-runs open-tag white-space word-pairs; do
    count "$input" --no-words
done
for input in one-letter-runs ab-runs dutch-word-runs; do
    count "$input" "--words=$out/long-part-words.ini"
done

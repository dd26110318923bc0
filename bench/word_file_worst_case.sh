#!/usr/bin/env bash
# Counts machine instructions per input byte of the whole `flerp` process,
# with callgrind, for word files built to be hard for the word tables:
# 10,000 part words whose keys share their first 20 to 500 letters, or are
# prefixes of one another, on texts that begin like them (long runs of the
# shared letter, and the keys themselves as words). The load of the file is
# counted with the text.
# Usage: bench/word_file_worst_case.sh [BUILD_DIR] [TEXT_BYTES]
#        (default: build 200000)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
size=${2:-200000}
source bench/callgrind_setup.sh
callgrind_setup flerp
python3 - "$out" "$size" <<'PY'
import random, string, sys
out, size = sys.argv[1], int(sys.argv[2])
random.seed(26)
letters = string.ascii_lowercase
def suffix(n):
    return "".join(random.choice(letters) for _ in range(n))
# A word line holds at most 511 characters with its line end.
word_sets = {
    "shared-20": ["a" * 20 + suffix(4) for _ in range(10000)],
    "shared-500": ["a" * 500 + suffix(4) for _ in range(10000)],
    "shared-20-to-500": ["a" * (20 + i * 481 // 10000) + suffix(4) for i in range(10000)],
    "nested": ["a" * length + c for length in range(20, 500) for c in letters[:21]][:10000],
}
for name, keys in word_sets.items():
    with open(f"{out}/{name}.ini", "w") as f:
        f.write("[Flerps Wogts]\n")
        for key in keys:
            f.write(f"P{key}#ok\n")
    words = []
    while sum(len(w) + 1 for w in words) < size:
        key = random.choice(keys)
        words.append(random.choice([key, key.capitalize(), key[:-1] + "z", key + "en"]))
    open(f"{out}/{name}-words.txt", "w").write(" ".join(words)[:size] + "\n")
runs = ""
while len(runs) < size:
    runs += "a" * 8191 + ". " + "A" * 600 + ". "
open(f"{out}/runs.txt", "w").write(runs[:size])
PY
count() {  # word set, text
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
        "$build_dir/cli/flerp" "--words=$out/$1.ini" "$out/$2.txt" >/dev/null 2>"$out/valgrind.txt"
    bytes=$(stat -c %s "$out/$2.txt")
    instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
    awk -v i="$instructions" -v b="$bytes" -v w="$1" -v t="$2" 'BEGIN {
        printf "%-18s %-24s %10.1f instructions per byte\n", w, t, i / b }'
}
for words in shared-20 shared-500 shared-20-to-500 nested; do
    count "$words" runs
    count "$words" "$words-words"
done

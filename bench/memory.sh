#!/usr/bin/env bash
# Peak resident memory of flerp, which streams: Dutch prose (the Dutch
# Debian FAQ, repeated) of 1 MB and 100 MB from files and 200 MB through a
# pipe, and 300 MB of blanks before a word through a pipe, with and without
# -e (the blanks wait for the word), as /usr/bin/time reports the maximum
# resident set size, with the time to the first byte of output for the
# 100 MB file. Fails when a peak reaches 16 MiB.
# Usage: bench/memory.sh [FLERP]   (default: build/cli/flerp)
set -euo pipefail
cd "$(dirname "$0")/.."

flerp=${1:-build/cli/flerp}
faq=/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz
limit_kib=$((16 * 1024))

[ -x "$flerp" ] || { echo "memory.sh: $flerp is not built (cmake --build build --target flerp)" >&2; exit 1; }
[ -r "$faq" ] || { echo "memory.sh: $faq is missing (Debian package debian-faq-nl)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "memory.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Whole lines of the FAQ, over and over, until the text reaches 1 MB.
while gzip -dc "$faq"; do :; done 2>/dev/null |
    awk -v target=1000000 '{ print; bytes += length($0) + 1; if (bytes >= target) exit }' >"$work/1mb.txt" || true
for _ in $(seq 100); do cat "$work/1mb.txt"; done >"$work/100mb.txt"

over=0
report() {  # name, bytes
    read -r peak_kib seconds <"$work/usage"
    awk -v name="$1" -v bytes="$2" -v s="$seconds" -v peak="$peak_kib" -v limit="$limit_kib" \
        'BEGIN { printf "%-16s %10d bytes in %6.2f s; peak resident %5.1f MiB (limit %d MiB)\n", name, bytes, s, peak / 1024, limit / 1024 }'
    ((peak_kib < limit_kib)) || over=1
}
/usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words "$work/1mb.txt" >/dev/null
report "1 MB file" "$(stat -c %s "$work/1mb.txt")"
/usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words "$work/100mb.txt" >/dev/null
report "100 MB file" "$(stat -c %s "$work/100mb.txt")"
cat "$work/100mb.txt" "$work/100mb.txt" | /usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words >/dev/null
report "200 MB pipe" "$((2 * $(stat -c %s "$work/100mb.txt")))"
blanks() { head -c 300000000 /dev/zero | tr '\0' ' '; echo water; }
blanks | /usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words >/dev/null
report "300 MB blanks" 300000006
blanks | /usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words -e utf-8 >/dev/null
report "300 MB blanks -e" 300000006
start=$(date +%s.%N)
"$flerp" --no-words "$work/100mb.txt" | head -c 1 >/dev/null || true  # flerp ends on the closed pipe
awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "first output byte of the 100 MB file after %.2f s\n", b - a }'
if ((over)); then
    echo "memory.sh: peak resident memory over the limit" >&2
    exit 1
fi

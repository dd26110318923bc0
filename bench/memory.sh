#!/usr/bin/env bash
# Peak resident memory of flerp while it translates 1 MiB of Dutch prose
# (the Dutch Debian FAQ, repeated to 1 MiB), as /usr/bin/time reports its
# maximum resident set size. Fails when the peak reaches 64 MiB.
# Usage: bench/memory.sh [FLERP]   (default: build/cli/flerp)
set -euo pipefail
cd "$(dirname "$0")/.."

flerp=${1:-build/cli/flerp}
faq=/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz
limit_kib=$((64 * 1024))
target_bytes=$((1024 * 1024))

[ -x "$flerp" ] || { echo "memory.sh: $flerp is not built (cmake --build build --target flerp)" >&2; exit 1; }
[ -r "$faq" ] || { echo "memory.sh: $faq is missing (Debian package debian-faq-nl)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "memory.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Whole lines of the FAQ, over and over, until the text reaches 1 MiB.
while gzip -dc "$faq"; do :; done 2>/dev/null |
    awk -v target="$target_bytes" '{ print; bytes += length($0) + 1; if (bytes >= target) exit }' >"$work/prose.txt" || true
bytes=$(stat -c %s "$work/prose.txt")

/usr/bin/time -o "$work/usage" -f '%M %e' "$flerp" --no-words "$work/prose.txt" >"$work/out.txt"
read -r peak_kib seconds <"$work/usage"
awk -v in_bytes="$bytes" -v out_bytes="$(stat -c %s "$work/out.txt")" -v s="$seconds" -v peak="$peak_kib" \
    -v limit="$limit_kib" 'BEGIN { printf "flerp: %d bytes of Dutch prose in %s s, %d bytes out; peak resident %.1f MiB (limit %d MiB)\n",
        in_bytes, s, out_bytes, peak / 1024, limit / 1024 }'
if ((peak_kib >= limit_kib)); then
    echo "memory.sh: peak resident memory over the limit" >&2
    exit 1
fi

#!/usr/bin/env bash
# Counts machine instructions per input byte of the whole `flerp --no-words`
# process, with callgrind, on 100 MB of real Dutch built here from Debian's
# Dutch documentation (never committed): the FAQ, manpages-nl,
# debian-edu-doc-nl, aptitude-doc-nl, libreoffice-help-nl and gimp-help-nl.
# Their text is taken out of the HTML and the man pages, cut into blocks
# (paragraphs), and the documents' blocks are interleaved, each distinct
# block once, up to about 13 MB of distinct text, which is cycled to
# 100 MB. Installs the packages (with apt-get, as root) when they are
# missing. KEEP=DIR keeps the inputs in DIR and uses those already there.
# Usage: bench/real_dutch.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
packages="debian-faq-nl manpages-nl debian-edu-doc-nl aptitude-doc-nl libreoffice-help-nl gimp-help-nl"
missing=$(for p in $packages; do dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
if [ -n "$missing" ]; then
    [ "$(id -u)" = 0 ] || { echo "real_dutch.sh: needs $missing (apt-get install as root)" >&2; exit 2; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing >/dev/null
fi
source bench/callgrind_setup.sh
callgrind_setup flerp
inputs=${KEEP:-$out}
mkdir -p "$inputs"

[ -s "$inputs/dutch-100mb.txt" ] || python3 - "$inputs" <<'PY'
import gzip, html.parser, itertools, os, re, subprocess, sys

inputs = sys.argv[1]
distinct_target, total = 13_000_000, 100_000_000

class Text(html.parser.HTMLParser):
    skip = {"script", "style", "head", "title"}
    block = {"p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "tr", "dt", "dd", "br", "table", "td"}
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.depth = [], 0
    def handle_starttag(self, tag, attrs):
        if tag in self.skip: self.depth += 1
        elif tag in self.block: self.parts.append("\n\n")
    def handle_endtag(self, tag):
        if tag in self.skip: self.depth = max(0, self.depth - 1)
        elif tag in self.block: self.parts.append("\n\n")
    def handle_data(self, data):
        if not self.depth: self.parts.append(data)

def from_html(path):
    parser = Text()
    with open(path, "rb") as f:
        data = f.read()
    parser.feed(data.decode("utf-8", "replace"))
    return "".join(parser.parts)

def from_man(path):
    result = subprocess.run(["man", "-l", path], capture_output=True, env={**os.environ, "MANWIDTH": "78", "LANG": "C.UTF-8"})
    return re.sub(".\b", "", result.stdout.decode("utf-8", "replace"))

def blocks(text):
    for block in re.split(r"\n\s*\n", text):
        block = "\n".join(line.rstrip() for line in block.strip("\n").splitlines())
        if len(block) >= 20: yield block

def documents():
    roots = {"faq": "/usr/share/doc/debian/FAQ/nl", "edu": "/usr/share/doc/debian-edu-doc-nl",
             "aptitude": "/usr/share/doc/aptitude/html/nl", "libreoffice": "/usr/share/libreoffice/help/nl",
             "gimp": "/usr/share/gimp/2.0/help/nl"}
    for name, root in roots.items():
        paths = sorted(os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if re.search(r"\.x?html?$", f))
        yield name, (lambda ps=paths: (b for p in ps for b in blocks(from_html(p))))
    man = sorted(os.path.join(d, f) for d, _, fs in os.walk("/usr/share/man/nl") for f in fs)
    yield "manpages", (lambda: (b for p in man for b in blocks(from_man(p))))

seen, chosen, size = set(), [], 0
streams = [make() for _, make in documents()]
for block in itertools.chain.from_iterable(itertools.zip_longest(*streams)):
    if block is None or block in seen: continue
    seen.add(block)
    chosen.append(block)
    size += len(block.encode()) + 2
    if size >= distinct_target: break
distinct = "\n\n".join(chosen) + "\n\n"
data = distinct.encode()
with open(os.path.join(inputs, "distinct.txt"), "wb") as f:
    f.write(data)
with open(os.path.join(inputs, "dutch-100mb.txt"), "wb") as f:
    written = 0
    while written < total:
        piece = data[: total - written]
        f.write(piece)
        written += len(piece)
print(f"distinct text: {len(data)} bytes in {len(chosen)} blocks")
PY
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    "$build_dir/cli/flerp" --no-words "$inputs/dutch-100mb.txt" >/dev/null 2>"$out/valgrind.txt"
bytes=$(stat -c %s "$inputs/dutch-100mb.txt")
instructions=$(sed -n 's/^summary: //p' "$out/callgrind.out")
awk -v i="$instructions" -v b="$bytes" 'BEGIN {
    printf "flerp process, 100 MB of real Dutch: %.0f instructions for %d bytes: %.1f instructions per byte\n", i, b, i / b }'

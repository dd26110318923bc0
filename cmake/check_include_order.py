#!/usr/bin/env python3
"""Checks the include order between the source folders, and that no files
include each other in a circle. Run by the build; exits 1 with one line per
fault.

The order (README, "Layout"): files/ (reading, locking and replacing files),
engine/ (pure logic, no file I/O) and res/ stand on nothing of ours; every
other folder may stand on files/; profile/ on files/ alone; framework/ on
engine/ and profile/; vocabulary/ on those and res/; shell/ on everything;
cli/, libflerp/ and web/ on engine/, profile/ and the Qt-free word file
(cli/ also on libflerp/, which flerp links). Outside the engine only its
public headers (engine/include/) may be included. The folders that must stay
free of Qt may not reach a Qt header, not even through a header of ours.
Tests, benchmarks and fuzz targets may include anything, but take part in
the circle check.

Usage: check_include_order.py SOURCE_ROOT
"""
import pathlib
import re
import sys

MAY_INCLUDE = {
    "files": {"files"},
    "engine": {"engine"},
    "profile": {"profile", "files"},
    "res": {"res"},
    "framework": {"framework", "engine", "profile", "files"},
    "vocabulary": {"vocabulary", "framework", "engine", "profile", "res", "files"},
    "shell": {"shell", "vocabulary", "framework", "engine", "profile", "res", "files"},
    "cli": {"cli", "libflerp", "vocabulary", "engine", "profile", "files"},
    "libflerp": {"libflerp", "vocabulary", "engine", "profile", "files"},
    "web": {"web", "vocabulary", "engine", "profile", "files"},
}
QT_FREE = {"files", "engine", "profile", "cli", "libflerp", "web"}
ANY_INCLUDE = {"tests", "bench", "fuzz"}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
QT_HEADER = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]+/.*|q[a-z_]+\.h)$")


def source_files(root):
    for folder in list(MAY_INCLUDE) + sorted(ANY_INCLUDE):
        base = root / folder
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield path


def top_folder(root, path):
    return path.relative_to(root).parts[0]


def resolve(including, name, by_name, root):
    """The source file an include names: next to the including file first,
    then the one file of that name in the tree (the build's include paths
    never hold two)."""
    beside = including.parent / name
    if beside.is_file():
        return beside
    candidates = by_name.get(pathlib.PurePosixPath(name).name, [])
    if len(candidates) == 1:
        return candidates[0]
    # Two headers of one name: prefer the one in the including folder.
    same_folder = [c for c in candidates if top_folder(root, c) == top_folder(root, including)]
    return same_folder[0] if len(same_folder) == 1 else None


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files = list(source_files(root))
    by_name = {}
    for path in files:
        by_name.setdefault(path.name, []).append(path)

    ours = {}    # file -> the files of ours it includes
    uses_qt = {}  # file -> includes a Qt header itself
    for path in files:
        text = path.read_text(encoding="utf-8", errors="replace")
        ours[path] = []
        uses_qt[path] = False
        for bracket, name in INCLUDE.findall(text):
            target = resolve(path, name, by_name, root) if bracket == '"' else None
            if target is not None:
                ours[path].append(target)
            elif QT_HEADER.match(name):
                uses_qt[path] = True

    faults = []
    rel = lambda p: p.relative_to(root).as_posix()
    for path, targets in ours.items():
        folder = top_folder(root, path)
        if folder in ANY_INCLUDE:
            continue
        for target in targets:
            target_folder = top_folder(root, target)
            if target_folder not in MAY_INCLUDE[folder]:
                faults.append(f"{rel(path)}: {folder}/ may not include {rel(target)}")
            elif target_folder == "engine" != folder and "include" not in target.relative_to(root / "engine").parts[:1]:
                faults.append(f"{rel(path)}: {rel(target)} is the engine's own header")

    reaches_qt = {}

    def reach_qt(path, seen):
        if path in reaches_qt:
            return reaches_qt[path]
        if path in seen:
            return False
        seen.add(path)
        result = uses_qt[path] or any(reach_qt(t, seen) for t in ours[path])
        reaches_qt[path] = result
        return result

    for path in ours:
        if top_folder(root, path) in QT_FREE and reach_qt(path, set()):
            faults.append(f"{rel(path)}: reaches a Qt header, but {top_folder(root, path)}/ is free of Qt")

    faults += circles(ours, rel)
    return report(faults, root / "cmake" / "include_order_known_faults.txt")


def report(faults, known_file):
    """Fails on every fault that the known-faults file does not list, and on
    every listed fault that is gone (so the list only shrinks)."""
    known = set()
    if known_file.is_file():
        lines = known_file.read_text(encoding="utf-8").splitlines()
        known = {line for line in lines if line and not line.startswith("#")}
    new = [f for f in faults if f not in known]
    mended = sorted(known - set(faults))
    for fault in new:
        print(f"include order: {fault}", file=sys.stderr)
    for fault in mended:
        print(f"include order: mended, remove it from {known_file.name}: {fault}", file=sys.stderr)
    return 1 if new or mended else 0


def circles(ours, rel):
    """One fault per circle of includes between units, a unit being a header
    with its source file (scanner.h and scanner.cpp): a circle through a
    source file is as much a circle as one between headers. Depth-first
    search with colouring."""
    unit = lambda p: p.with_suffix("")
    edges = {}
    for path, targets in ours.items():
        edges.setdefault(unit(path), set()).update(unit(t) for t in targets if unit(t) != unit(path))
    state = {}
    found = []

    def visit(node, stack):
        state[node] = "open"
        stack.append(node)
        for target in sorted(edges.get(node, ())):
            if state.get(target) == "open":
                loop = stack[stack.index(target):] + [target]
                found.append("units include each other in a circle: " + " -> ".join(rel(p) for p in loop))
            elif target not in state:
                visit(target, stack)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [])
    return found


if __name__ == "__main__":
    sys.exit(main())

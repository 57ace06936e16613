#!/usr/bin/env python3
"""Checks that each folder of the host includes only the rooms it may use, and
that the front end's modules import one another without a circle.

  python3 tests/structure/rooms.py [REPO]   exit 0 when the tree keeps its shape
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])

# The rooms of src/ and the rooms each may include; the print path runs one way:
# label -> layout -> printer, drawing (raster) beneath layout, data beside label.
MAY_USE = {
    "util": {"util"},
    "json": {"util", "json"},
    "label": {"util", "json", "label"},
    "raster": {"util", "raster"},
    "data": {"util", "json", "label", "data"},
    "layout": {"util", "json", "label", "raster", "layout", "platform"},
    "printer": {"util", "json", "label", "raster", "layout", "data", "platform", "printer"},
    "platform": {"util", "platform"},
    "commands": {"util", "json", "label", "raster", "layout", "data", "platform", "printer", "commands"},
    "app": {"util", "json", "label", "raster", "layout", "data", "platform", "printer", "commands", "app"},
}
# Loadable modules wrap a room's code for the executable to load at run time.
MODULE_USES = {"src/platform/linux/text_module.cpp": {"layout"}}
# The data sources a printer file may not read itself: the run gets its rows handed in.
READERS_OF_FILES = {"data/csv_table.h", "data/sheet_reader.h", "data/data_file.h", "data/zip_archive.h",
                    "data/text_encoding.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def host_faults():
    faults = []
    src = ROOT / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp", ".inc"}:
            continue
        rel = path.relative_to(ROOT).as_posix()
        room = path.relative_to(src).parts[0]
        allowed = MAY_USE.get(room)
        if allowed is None:
            faults.append(f"{rel}: the room src/{room}/ has no rule here")
            continue
        allowed = allowed | MODULE_USES.get(rel, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = included.split("/")[0]
            if "/" not in included or target not in MAY_USE:
                continue
            if target not in allowed:
                faults.append(f"{rel}: src/{room}/ may not include {included}")
            if room == "printer" and included in READERS_OF_FILES:
                faults.append(f"{rel}: src/printer/ reads no data files itself ({included})")
    return faults


IMPORT = re.compile(r'''(?:^|\n)\s*(?:import|export)\b[^'"]*?from\s*['"](\.[^'"]+)['"]|import\(\s*['"](\.[^'"]+)['"]\s*\)''')


def resolve(base, module):
    target = (base.parent / module).resolve()
    for candidate in (target, *(target.with_name(target.name + ext) for ext in (".ts", ".tsx", ".js", ".jsx")),
                      *(target / ("index" + ext) for ext in (".ts", ".tsx"))):
        if candidate.is_file():
            return candidate
    return None


def frontend_circles():
    src = ROOT / "frontend" / "src"
    files = [p for p in src.rglob("*") if p.suffix in {".ts", ".tsx"} and ".test." not in p.name]
    graph = {}
    for path in files:
        text = path.read_text(encoding="utf-8", errors="replace")
        deps = set()
        for m in IMPORT.finditer(text):
            found = resolve(path, m.group(1) or m.group(2))
            if found is not None and found.suffix in {".ts", ".tsx"}:
                deps.add(found)
        graph[path.resolve()] = deps
    circles, state, stack = [], {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for dep in sorted(graph.get(node, ())):
            if state.get(dep) == 1:
                cycle = stack[stack.index(dep):] + [dep]
                circles.append(" -> ".join(p.relative_to(ROOT).as_posix() for p in cycle))
            elif dep not in state:
                visit(dep)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            visit(node)
    return [f"import circle: {c}" for c in circles]


def main():
    faults = host_faults() + frontend_circles()
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults in the shape of the tree")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The include lines of common/ and runtime/ point down the layers only.

Usage: includes.py REPOSITORY. The layers, bottom up: common, runtime/core,
runtime/console, runtime/files, runtime/shell. A file may include its own
layer and those below; common/ and runtime/ include nothing of compiler/.
Every quoted include is resolved the way the compiler looks first (beside
the including file) and then from the repository root, so a relative path
that climbs out of its folder is caught as well. Prints every upward edge
and exits 1 when there is one.
"""
import os
import re
import sys

LAYERS = ["common", "runtime/core", "runtime/console", "runtime/files", "runtime/shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layerof(path):
    """The rank of the layer a repository path lies in, or None."""
    for rank, folder in enumerate(LAYERS):
        if path == folder or path.startswith(folder + "/"):
            return rank
    return None


def main():
    root = os.path.abspath(sys.argv[1])
    bad = []
    for rank, folder in enumerate(LAYERS):
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                source = os.path.join(dirpath, name)
                here = os.path.relpath(source, root)
                with open(source, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        beside = os.path.normpath(os.path.join(dirpath, m.group(1)))
                        target = beside if os.path.exists(beside) else os.path.join(root, m.group(1))
                        target = os.path.relpath(os.path.normpath(target), root)
                        upward = target.startswith("compiler/") or target.startswith("..")
                        other = layerof(target)
                        if other is not None and other > rank:
                            upward = True
                        if upward:
                            bad.append(f"{here}:{number}: includes {target}, above {folder}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

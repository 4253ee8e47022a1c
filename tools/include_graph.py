#!/usr/bin/env python3
"""Prints the include graph between the folders of game/: for each pair, how many include
lines of one folder name a header of the other, and the pairs that include each other.
Files at the top of game/ count as folders of their own ("top:game", "top:show", ...).

    python3 tools/include_graph.py [ROOT]
"""
import collections
import os
import re
import sys


def folder(path):
    parts = path.split("/")
    return parts[0] if len(parts) > 1 else "top:" + os.path.splitext(parts[0])[0]


def edges(root):
    game = os.path.join(root, "game")
    counts = collections.Counter()
    for directory, _, files in os.walk(game):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            source = folder(os.path.relpath(path, game))
            with open(path, encoding="utf-8") as f:
                for match in re.finditer(r'#include "game/([^"]+)"', f.read()):
                    target = folder(match.group(1))
                    if source != target:
                        counts[(source, target)] += 1
    return counts


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    counts = edges(root)
    for (a, b), n in sorted(counts.items()):
        back = counts.get((b, a), 0)
        print(f"{a:20} -> {b:20} {n:3}" + (f"   both ways ({back} back)" if back else ""))
    mutual = sorted({tuple(sorted(pair)) for pair in counts if (pair[1], pair[0]) in counts})
    print(f"{len(mutual)} pairs include each other: " +
          ", ".join(f"{a} <-> {b}" for a, b in mutual))


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Prints the include graph between the folders of game/: for each pair, how many include
lines of one folder name a header of the other, the pairs that include each other and the
loops through more folders. Files at the top of game/ count as folders of their own
("top:game", "top:show", ...). Exits with 1 while any folder reaches itself again.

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


def loops(counts):
    """The groups of folders that reach one another (Tarjan's strongly connected components),
    each with one loop through all of it."""
    graph = collections.defaultdict(set)
    for a, b in counts:
        graph[a].add(b)
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return [(group, walk(graph, group)) for group in sorted(groups)]


def walk(graph, group):
    """A path from the group's first folder back to it that stays inside the group."""
    start, inside = group[0], set(group)
    paths = {start: [start]}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for nxt in sorted(graph[node] & inside):
            if nxt == start:
                return paths[node] + [start]
            if nxt not in paths:
                paths[nxt] = paths[node] + [nxt]
                queue.append(nxt)
    return [start]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    counts = edges(root)
    for (a, b), n in sorted(counts.items()):
        back = counts.get((b, a), 0)
        print(f"{a:20} -> {b:20} {n:3}" + (f"   both ways ({back} back)" if back else ""))
    mutual = sorted({tuple(sorted(pair)) for pair in counts if (pair[1], pair[0]) in counts})
    print(f"{len(mutual)} pairs include each other: " +
          ", ".join(f"{a} <-> {b}" for a, b in mutual))
    found = loops(counts)
    for group, path in found:
        print(f"a loop through {len(group)} folders ({', '.join(group)}), e.g. " +
              " -> ".join(path))
    if not found:
        print("no loops: every folder includes only folders below it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Plays the four bot combinations (roi and greedy, with and without ads) and prints the
balance table: the time spent in each location, the time to prestige and the longest wait
for a purchase, then the targets each run misses.

    python3 tools/balance/bot_table.py                      # seed 0
    python3 tools/balance/bot_table.py --seeds 0 1          # and a second seed
    python3 tools/balance/bot_table.py --plots docs/balance # also write one SVG per run (first seed)

The runs go four at a time; the game is built/cargotown unless --binary names another."""

import argparse
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
COMBINATIONS = [("roi", "none"), ("roi", "all"), ("greedy", "none"), ("greedy", "all")]
LOCATIONS = 6

# What a good playthrough looks like.
FIRST_LOCATION = (10 * 60, 20 * 60)  # roi without ads
GROWTH = 2.0                         # a location takes at most this many times the one before
PRESTIGE = (2.5 * 3600, 4 * 3600)    # roi without ads
LONGEST_WAIT = 3 * 60
AD_SAVING = 0.5                      # ads cut the time to prestige by at most about this share


def seconds(clock):
    h, m, s = (int(x) for x in clock.split(":"))
    return h * 3600 + m * 60 + s


def clock(value):
    value = int(round(value))
    return "%d:%02d:%02d" % (value // 3600, value // 60 % 60, value % 60)


def parse(text):
    """The bot's printout as a dict: per location its time and longest wait, and the totals."""
    run = {"locations": [], "prestige": None}
    current = None
    for line in text.splitlines():
        if m := re.match(r"location (\d+) \(entered at ([\d:]+)\)", line):
            current = {"location": int(m[1]), "start": seconds(m[2]), "complete": None, "wait": 0}
            run["locations"].append(current)
        elif current and (m := re.match(r"\| complete \| [\d:]+ \| ([\d:]+) \|", line)):
            current["complete"] = seconds(m[1])
        elif current and (m := re.match(r"longest wait for the next purchase: ([\d:]+)", line)):
            current["wait"] = seconds(m[1])
        elif m := re.match(r"prestige: ([\d:]+)$", line):
            run["prestige"] = seconds(m[1])
        elif m := re.match(r"upgrades bought: (\d+) \((\d+) by (\d+) presses of x10 or Max\), "
                           r"ads watched: (\d+), longest wait for the next purchase: ([\d:]+)",
                           line):
            run["upgrades"], run["bulk levels"], run["bulk presses"] = (int(x) for x in m.groups()[:3])
            run["ads"], run["wait"] = int(m[4]), seconds(m[5])
    return run


def play(binary, strategy, ads, seed, plot):
    command = [str(binary), "--headless", "--bot", strategy, "--ads", ads, "--seed", str(seed)]
    if plot:
        command += ["--plot", str(plot)]
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    return parse(result.stdout)


def row(strategy, ads, seed, run):
    cells = ["`%s`" % strategy, ads, str(seed)]
    for i in range(LOCATIONS):
        loc = run["locations"][i] if i < len(run["locations"]) else None
        cells.append(clock(loc["complete"]) if loc and loc["complete"] is not None else "-")
    cells.append(clock(run["prestige"]) if run["prestige"] is not None else "not reached")
    cells += [str(run.get("upgrades", 0)),
              "%d (%d presses)" % (run.get("bulk levels", 0), run.get("bulk presses", 0)),
              str(run.get("ads", 0)), clock(run.get("wait", 0))]
    return "| " + " | ".join(cells) + " |"


def misses(strategy, ads, run, without_ads):
    """The targets this run misses, as short sentences."""
    out = []
    done = [loc["complete"] for loc in run["locations"] if loc["complete"] is not None]
    if run["prestige"] is None:
        out.append("prestige not reached")
    if strategy == "roi" and ads == "none":
        if not done or not FIRST_LOCATION[0] <= done[0] <= FIRST_LOCATION[1]:
            out.append("location 0 outside 10-20 min")
        if run["prestige"] is not None and not PRESTIGE[0] <= run["prestige"] <= PRESTIGE[1]:
            out.append("prestige outside 2.5-4 h")
    for i in range(1, len(done)):
        if done[i] > GROWTH * done[i - 1]:
            out.append("location %d takes over %gx location %d" % (i, GROWTH, i - 1))
    for loc in run["locations"]:
        if loc["wait"] > LONGEST_WAIT:
            out.append("a wait of %s in location %d" % (clock(loc["wait"]), loc["location"]))
    if ads == "all" and without_ads and without_ads["prestige"] and run["prestige"]:
        saving = 1 - run["prestige"] / without_ads["prestige"]
        if saving > AD_SAVING:
            out.append("ads save %.0f %% of the time" % (100 * saving))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, nargs="+", default=[0])
    parser.add_argument("--plots", type=Path, help="folder for the SVGs of the first seed")
    parser.add_argument("--binary", type=Path, default=ROOT / "build" / "cargotown")
    args = parser.parse_args(argv)

    jobs = [(s, a, seed) for seed in args.seeds for s, a in COMBINATIONS]
    def run_job(job):
        strategy, ads, seed = job
        plot = None
        if args.plots and seed == args.seeds[0]:
            plot = args.plots / ("%s-ads-%s.svg" % (strategy, ads))
        return play(args.binary, strategy, ads, seed, plot)
    with ThreadPoolExecutor(max_workers=4) as pool:
        runs = dict(zip(jobs, pool.map(run_job, jobs)))

    print("| strategy | ads | seed | location 0 | 1 | 2 | 3 | 4 | 5 | prestige | upgrades "
          "| of them by x10 / Max | ads | longest wait to buy |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for job in jobs:
        print(row(*job, runs[job]))
    print("\nLongest wait for the next purchase in each location:\n")
    print("| strategy | ads | seed | location 0 | 1 | 2 | 3 | 4 | 5 |")
    print("|---|---|---|---|---|---|---|---|---|")
    for strategy, ads, seed in jobs:
        waits = [clock(loc["wait"]) for loc in runs[(strategy, ads, seed)]["locations"]]
        print("| `%s` | %s | %d | %s |" % (strategy, ads, seed, " | ".join(waits)))
    sys.stdout.flush()
    failed = False
    for strategy, ads, seed in jobs:
        found = misses(strategy, ads, runs[(strategy, ads, seed)], runs.get((strategy, "none", seed)))
        for miss in found:
            print("miss: %s, ads %s, seed %d: %s" % (strategy, ads, seed, miss), file=sys.stderr)
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Changes the game's rules one line at a time and reports which changes the suite misses.

Each entry of mutations.json (beside this script) names a file, a text that occurs on exactly one
line of it (optionally the first such line after an `after` text) and the text that replaces it.
For each entry the script applies the change, builds incrementally, runs the native suite, and
puts the file back. A change the suite still passes "survives": a rule no test pins.

Run it by hand, never in CI: it edits the sources in place, and a full run takes a while. It
refuses a worktree with uncommitted changes, restores the source on any exit, Ctrl-C included,
and after a hard kill restores it on its next start from the journal it keeps in the build folder.

  tools/mutation/mutate.py                     # every mutation
  tools/mutation/mutate.py --only wrapping     # the mutations whose name contains "wrapping"
  tools/mutation/mutate.py --list              # what would be tried
  tools/mutation/mutate.py --source /tmp/clone # mutate a clean clone while working here
  tools/mutation/mutate.py --target cargotown --target cargotown_tests   # quicker builds
  tools/mutation/mutate.py --tests 'CityStageTest|OfficeTest' --all-failures
                                               # which of these tests each change breaks
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MUTATIONS = Path(__file__).resolve().with_name("mutations.json")


class Stop(Exception):
    """A signal asked the run to end; the source is restored on the way out."""


def on_signal(signum, _frame):
    raise Stop(signal.Signals(signum).name)


def load_mutations():
    with open(MUTATIONS, encoding="utf-8") as f:
        entries = json.load(f)
    names = [m["name"] for m in entries]
    duplicates = {n for n in names if names.count(n) > 1}
    if duplicates:
        sys.exit(f"mutations.json: names used twice: {', '.join(sorted(duplicates))}")
    return entries


def apply(mutation, text):
    """The file's text with the mutation applied, or an error message."""
    lines = text.splitlines(keepends=True)
    start = 0
    if "after" in mutation:
        anchors = [i for i, line in enumerate(lines) if mutation["after"] in line]
        if len(anchors) != 1:
            return None, f"'after' text found on {len(anchors)} lines, not 1"
        start = anchors[0] + 1
    hits = [i for i in range(start, len(lines)) if mutation["line"] in lines[i]]
    if "after" in mutation:
        hits = hits[:1]
    if len(hits) != 1:
        return None, f"text found on {len(hits)} lines, not 1"
    i = hits[0]
    lines[i] = lines[i].replace(mutation["line"], mutation["with"], 1)
    return "".join(lines), None


class Journal:
    """The original text of the file being mutated, kept on disk until it is restored."""

    def __init__(self, build_dir):
        self.path = build_dir / "mutation-journal.json"

    def recover(self):
        if not self.path.exists():
            return
        entry = json.loads(self.path.read_text(encoding="utf-8"))
        Path(entry["file"]).write_text(entry["text"], encoding="utf-8")
        self.path.unlink()
        print(f"restored {entry['file']} from an interrupted run", file=sys.stderr)

    def keep(self, path, text):
        self.path.write_text(json.dumps({"file": str(path), "text": text}), encoding="utf-8")

    def done(self):
        self.path.unlink(missing_ok=True)


def dirty_worktree():
    status = subprocess.run(["git", "status", "--porcelain"], cwd=ROOT, capture_output=True,
                            text=True, check=True)
    return status.stdout.strip()


def run(command, timeout, log):
    """Runs a command in its own process group; returns (exit status or None on timeout, output)."""
    process = subprocess.Popen(command, cwd=ROOT, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=timeout)
        status = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        status = None
    except BaseException:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        raise
    log.write(f"$ {' '.join(command)}\n{output}\n")
    log.flush()
    return status, output


def failed_tests(output):
    return re.findall(r"\d+ - (\S+) \((?:Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)",
                      output)


class Runner:
    def __init__(self, args, log):
        self.args = args
        self.log = log

    def build(self):
        command = ["cmake", "--build", str(self.args.build_dir), f"-j{self.args.jobs}"]
        for target in self.args.target or []:
            command += ["--target", target]
        status, _ = run(command, self.args.build_timeout, self.log)
        return status == 0

    def suite(self):
        command = ["ctest", "--test-dir", str(self.args.build_dir), f"-j{self.args.jobs}",
                   "--timeout", str(self.args.test_timeout), "--output-on-failure"]
        if not self.args.all_failures:
            command.append("--stop-on-failure")
        if self.args.tests:
            command += ["-R", self.args.tests]
        if self.args.exclude:
            command += ["-E", self.args.exclude]
        status, output = run(command, self.args.suite_timeout, self.log)
        if status is None:
            return False, ["(the suite timed out)"]
        return status == 0, failed_tests(output)


def main():
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", type=Path, default=ROOT,
                        help="the checkout to mutate (default: the one holding this script)")
    parser.add_argument("--build-dir", type=Path, help="default: build/ in the checkout")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", action="append",
                        help="run the mutations whose name contains this text (repeatable)")
    parser.add_argument("--tests", help="a ctest -R pattern: run only these tests")
    parser.add_argument("--exclude", help="a ctest -E pattern of tests to leave out")
    parser.add_argument("--target", action="append",
                        help="build only this target (repeatable; default: every target)")
    parser.add_argument("--test-timeout", type=int, default=600, help="seconds per test")
    parser.add_argument("--suite-timeout", type=int, default=2400, help="seconds per suite run")
    parser.add_argument("--build-timeout", type=int, default=1800, help="seconds per build")
    parser.add_argument("--all-failures", action="store_true",
                        help="run the whole suite for each mutation, not only to the first failure")
    parser.add_argument("--skip-baseline", action="store_true",
                        help="do not check first that the unchanged source passes")
    parser.add_argument("--list", action="store_true", help="list the mutations and stop")
    args = parser.parse_args()
    ROOT = args.source.resolve()
    args.build_dir = (args.build_dir or ROOT / "build").resolve()

    mutations = load_mutations()
    if args.only:
        mutations = [m for m in mutations if any(text in m["name"] for text in args.only)]
    if args.list:
        stale = 0
        for m in mutations:
            _, error = apply(m, (ROOT / m["file"]).read_text(encoding="utf-8"))
            stale += bool(error)
            print(f"{m['name']}\n    {m['file']}: {m['line'].strip()!r} -> {m['with'].strip()!r}"
                  + (f"\n    NOT APPLICABLE: {error}" if error else ""))
        return 1 if stale else 0
    if os.environ.get("CI"):
        sys.exit("mutation runs are made by hand, not in CI")
    if not (args.build_dir / "build.ninja").exists():
        sys.exit(f"{args.build_dir} is not a configured build folder")

    journal = Journal(args.build_dir)
    journal.recover()
    if dirty_worktree():
        sys.exit("the worktree has uncommitted changes; commit or stash them first:\n"
                 + dirty_worktree())

    signal.signal(signal.SIGINT, on_signal)  # also when started with Ctrl-C ignored
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)
    log_path = args.build_dir / "mutation.log"
    results = []
    with open(log_path, "w", encoding="utf-8") as log:
        runner = Runner(args, log)
        try:
            if not args.skip_baseline:
                print("baseline: building and running the unchanged suite", flush=True)
                if not runner.build():
                    sys.exit(f"the unchanged source does not build; see {log_path}")
                passed, failures = runner.suite()
                if not passed:
                    sys.exit("the unchanged suite fails (" + ", ".join(failures)
                             + f"); see {log_path}")
            for number, m in enumerate(mutations, 1):
                started = time.monotonic()
                print(f"[{number}/{len(mutations)}] {m['name']} ...", end=" ", flush=True)
                verdict = try_mutation(m, runner, journal, log)
                seconds = time.monotonic() - started
                print(f"{verdict} ({seconds:.0f} s)", flush=True)
                results.append((m, verdict))
        except (KeyboardInterrupt, Stop) as stop:
            print(f"\nstopped ({stop or 'Ctrl-C'}); the source is restored", file=sys.stderr)
            return 130
        finally:
            journal.recover()
            # Leave the build folder matching the restored source.
            if results:
                runner.build()
    return report(results, log_path)


def try_mutation(m, runner, journal, log):
    path = ROOT / m["file"]
    original = path.read_text(encoding="utf-8")
    mutated, error = apply(m, original)
    if error:
        return f"NOT APPLIED: {error}"
    journal.keep(path, original)
    try:
        path.write_text(mutated, encoding="utf-8")
        log.write(f"=== {m['name']}: {m['file']}: {m['line'].strip()} -> {m['with'].strip()}\n")
        if not runner.build():
            return "does not build"
        passed, failures = runner.suite()
        if passed:
            return "SURVIVED"
        shown = failures if runner.args.all_failures else failures[:3]
        return "killed by " + ", ".join(shown) + (" ..." if len(failures) > len(shown) else "")
    finally:
        path.write_text(original, encoding="utf-8")
        journal.done()


def report(results, log_path):
    survivors = [m for m, verdict in results if verdict == "SURVIVED"]
    broken = [m for m, verdict in results if verdict.startswith(("NOT APPLIED", "does not"))]
    print(f"\n{len(survivors)} of {len(results)} mutations survived; the log is {log_path}")
    for m in survivors:
        print(f"  survived: {m['name']}: {m['file']}: {m['line'].strip()} -> {m['with'].strip()}")
    for m in broken:
        print(f"  not tried: {m['name']} (fix its entry in mutations.json)")
    return 1 if survivors or broken else 0


if __name__ == "__main__":
    sys.exit(main())

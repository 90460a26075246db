#!/usr/bin/env python3
"""Times two builds of the host scan on one tree, back to back.

    ab_compare.py BEFORE AFTER TREE [--rounds N]

Each round runs both programs once, in an order of its own (alternating),
after one warm-up round; the shared machine drifts over minutes, so a
round's two times are compared with each other. Prints each program's
median and range, wall and processor time (user and system, which the
machine's other load disturbs less), and the median of the rounds' ratios
(after / before).
Both programs must print the same table, or no time is reported.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run(program, tree):
    """Wall time, processor time (user and system) and the output of one run."""
    start = time.perf_counter()
    with subprocess.Popen([program, tree], stdout=subprocess.PIPE) as p:
        out = p.stdout.read()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise SystemExit(f"ab_compare: {program} failed with {p.returncode}")
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("tree")
    ap.add_argument("--rounds", type=int, default=20)
    ap.add_argument("--allow-different", action="store_true",
                    help="time programs whose tables differ (one that misses files)")
    args = ap.parse_args()
    a = run(args.before, args.tree)[2]
    b = run(args.after, args.tree)[2]
    if a != b and not args.allow_different:
        print("ab_compare: the two programs' tables differ", file=sys.stderr)
        return 1
    times = {"before": [], "after": []}
    cpu = {"before": [], "after": []}
    for r in range(args.rounds):
        order = [("before", args.before), ("after", args.after)]
        if r % 2:
            order.reverse()
        for name, program in order:
            wall, used, _ = run(program, args.tree)
            times[name].append(wall)
            cpu[name].append(used)
    for label, table in (("wall", times), ("cpu", cpu)):
        for name, t in table.items():
            print(f"{label:4} {name:6}  median {statistics.median(t) * 1000:7.1f} ms  "
                  f"range {min(t) * 1000:.1f}-{max(t) * 1000:.1f} ms  ({len(t)} runs)")
        ratios = [b / a for a, b in zip(table["before"], table["after"])]
        q = statistics.quantiles(ratios, n=4)
        print(f"{label:4} after / before: median {statistics.median(ratios):.3f}  (quartiles {q[0]:.3f}-{q[2]:.3f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

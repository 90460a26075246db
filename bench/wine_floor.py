#!/usr/bin/env python3
"""Quorbel.exe against the bare walk, side by side under the same Wine.

    wine_floor.py TREE [--empty EMPTY] [--rounds N] [--json OUT] [--markdown OUT]

Both run in the benchmark's one prefix (same server, TREE mapped as drive D
for each): the exe worked to its closing box by bench/wine_scan.sh, and
BareWalk.exe (FindFirstFileExW/FindNextFileW over every folder, each .zip
opened and its last 64 KiB read) by bench/wine_walk.sh. First each runs once
on TREE, its output checked (the exe's whole table against the generator's,
the walk's counts), which also warms the cache and the server. Then rounds:
each runs both on TREE, in turn (the walk first in odd rounds, the exe
first in even ones), then both on EMPTY, an empty drive, for what Wine's
start-up and the dialog cost without any file. A round's times are taken
under like conditions on a shared machine whose speed drifts, so the
figures are the rounds' own: exe over walk, and each one's time per file
net of its empty run, as medians over the rounds with their spread.

QUORBEL_WINE_SCAN and QUORBEL_WINE_WALK replace the two commands (each run
as COMMAND TREE).
"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = 1.3  # exe over walk, at most, on the default and the million tree


def command(variable, script):
    value = os.environ.get(variable)
    return shlex.split(value) if value else ["bash", os.path.join(HERE, script)]


def counts(text):
    found = {}
    for line in text.splitlines():
        if line.startswith("# "):
            key, _, value = line[2:].partition(" ")
            found[key] = int(value)
    return found


def run(cmd, tree, capture=False):
    start = time.perf_counter()
    done = subprocess.run(cmd + [tree], stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                          stdin=subprocess.DEVNULL, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise SystemExit(f"wine_floor: {' '.join(cmd)} {tree} failed with {done.returncode}")
    return seconds, done.stdout


def check(exe, walk, tree, expected, scratch):
    """One run of each on the tree: the exe's table and the walk's counts must be the generator's."""
    want = counts(open(expected).read())
    _, out = run(exe, tree, capture=True)
    path = os.path.join(scratch, "wine-floor.exe.out")
    with open(path, "w") as f:
        f.write(out)
    if subprocess.run([sys.executable, os.path.join(HERE, "compare_tables.py"), expected, path]).returncode:
        raise SystemExit("wine_floor: Quorbel.exe's table is not the generator's; no time is reported")
    _, out = run(walk, tree, capture=True)
    got = counts(out)
    if (got.get("files"), got.get("zips")) != (want["files"], want["zips"]):
        raise SystemExit(f"wine_floor: the walk counted {got}, the generator {want}")
    if want["zips"] and not got.get("tail-bytes"):
        raise SystemExit("wine_floor: the walk read nothing from the archives")
    return want


def spread(values):
    values = sorted(values)
    q = statistics.quantiles(values, n=4, method="inclusive") if len(values) > 1 else [values[0]] * 3
    return {"median": statistics.median(values), "min": values[0], "max": values[-1], "q1": q[0], "q3": q[2]}


def measure(exe, walk, tree, empty, rounds, files):
    rows = []
    for r in range(1, rounds + 1):
        order = [("walk", walk), ("exe", exe)]
        if r % 2 == 0:
            order.reverse()
        row = {"round": r, "order": [name for name, _ in order], "load": os.getloadavg()[0]}
        for name, cmd in order:
            row[name] = run(cmd, tree)[0]
        for name, cmd in order:
            row[name + "_empty"] = run(cmd, empty)[0]
        row["ratio"] = row["exe"] / row["walk"]
        for name in ("exe", "walk"):
            row[name + "_net_us"] = (row[name] - row[name + "_empty"]) / max(1, files) * 1e6
        row["net_ratio"] = row["exe_net_us"] / row["walk_net_us"] if row["walk_net_us"] > 0 else None
        rows.append(row)
        print(f"round {r} of {rounds}: exe {row['exe']:.2f} s, walk {row['walk']:.2f} s, "
              f"ratio {row['ratio']:.2f} (empty: {row['exe_empty']:.2f}, {row['walk_empty']:.2f} s; "
              f"load {row['load']:.1f})", flush=True)
    return rows


def summary(rows):
    keys = ["ratio", "exe", "walk", "exe_empty", "walk_empty", "exe_net_us", "walk_net_us", "net_ratio", "load"]
    return {k: spread([r[k] for r in rows if r[k] is not None]) for k in keys
            if any(r[k] is not None for r in rows)}


def markdown(d):
    s = d["summary"]
    ratio = s["ratio"]
    target = d.get("target")
    met = "—" if not target else "yes" if ratio["median"] <= target else "NO"
    net = s.get("net_ratio")
    net = f"{net['median']:.2f}, {net['min']:.2f}–{net['max']:.2f}" if net else "—"
    lines = [
        "| drive | files | archives | Quorbel.exe s | bare walk s | exe / walk (median, min–max, quartiles) "
        "| target | met | net µs a file: exe, walk (exe / walk) | load |",
        "|---|---|---|---|---|---|---|---|---|---|",
        f"| {d['label']} | {d['files']:,} | {d['zips']:,} | {s['exe']['median']:.2f} | {s['walk']['median']:.2f} "
        f"| {ratio['median']:.2f} ({ratio['min']:.2f}–{ratio['max']:.2f}; {ratio['q1']:.2f}–{ratio['q3']:.2f}) "
        f"| {f'≤ {target}' if target else '—'} | {met} "
        f"| {s['exe_net_us']['median']:.1f}, {s['walk_net_us']['median']:.1f} "
        f"({net}) | {s['load']['min']:.1f}–{s['load']['max']:.1f} |",
    ]
    return lines


def build_id():
    try:
        head = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"], capture_output=True,
                              text=True, check=True).stdout.strip()
        # The tracked results that a run rewrites are not changes to what is measured.
        dirty = subprocess.run(["git", "-C", HERE, "status", "--porcelain", "--untracked-files=no", "--", ":/",
                                ":(exclude,top)bench/RESULTS*.md", ":(exclude,top)bench/results*"],
                               capture_output=True, text=True).stdout.strip()
        return head + ("+changes" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tree")
    ap.add_argument("--empty", help="an empty folder (default: made beside the tree)")
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--label", help="the drive's name in the table (default: the tree's folder name)")
    ap.add_argument("--target", type=float, default=TARGET, help="the most the exe may take over the walk (0: none)")
    ap.add_argument("--json", help="write the rounds and their summary here")
    ap.add_argument("--markdown", help="write the summary table here")
    args = ap.parse_args()

    tree = os.path.abspath(args.tree)
    empty = os.path.abspath(args.empty or os.path.join(os.path.dirname(tree), "empty"))
    os.makedirs(empty, exist_ok=True)
    if os.listdir(empty):
        raise SystemExit(f"wine_floor: {empty} is not empty")
    exe = command("QUORBEL_WINE_SCAN", "wine_scan.sh")
    walk = command("QUORBEL_WINE_WALK", "wine_walk.sh")
    scratch = os.path.dirname(os.path.abspath(args.json)) if args.json else os.path.dirname(tree)
    want = check(exe, walk, tree, tree + ".expected.tsv", scratch)
    summary_line = ""
    stamp = tree + ".stamp"
    if os.path.exists(stamp):
        for line in open(stamp):
            if line.startswith("summary "):
                summary_line = line[len("summary "):].strip()
    rows = measure(exe, walk, tree, empty, args.rounds, want["files"])
    d = {"tree": summary_line, "label": args.label or os.path.basename(tree), "files": want["files"],
         "zips": want["zips"], "rounds": rows, "summary": summary(rows), "target": args.target or None, "build": build_id(),
         "date": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())}
    table = markdown(d)
    print("\n".join(table))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(d, f, indent=1, sort_keys=True)
            f.write("\n")
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write("\n".join(table) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

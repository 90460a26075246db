#!/usr/bin/env python3
"""Turns one run.sh run into a results file and the Markdown report.

Reads hyperfine's JSON (one file per round: times.R.json), GNU time's reports and the strace counts from the
results folder; writes results-SCALE.json (kept with the benchmark, so the
report can show both tree sizes and the growth between them) and rewrites
RESULTS.md from every results-*.json beside it. Prints the same tables.
"""
import argparse
import glob
import json
import os
import re
import statistics
import sys

import wine_floor

LABELS = {
    "floor": "find floor",
    "zipfile": "Python zipfile survey",
    "zipinfo": "zipinfo pipeline",
    "host": "ours (host)",
    "wine": "Quorbel.exe under Wine",
}
ORDER = ["host", "wine", "floor", "zipfile", "zipinfo"]
OURS = ["host", "wine"]
# Largest allowed time of ours over the other contender (host build).
TIME_TARGETS = {"floor": 1.6, "zipfile": 1 / 5, "zipinfo": 1 / 20}
SMALL_ARCHIVE_READS = 3
PEAK_MIB_MILLION = 16
GROWTH_LIMIT = 1.25  # time per file, million tree over default tree


def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    mem_kib = 0
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                mem_kib = int(line.split()[1])
    return {"nproc": os.cpu_count(), "cpu": cpu, "memory_gib": round(mem_kib / 2**20, 1)}


def read_counts(path):
    counts = {}
    with open(path) as f:
        for line in f:
            if line.startswith("# "):
                k, _, v = line[2:].partition(" ")
                counts[k] = int(v)
    return counts


def collect(args):
    res = args.results
    stamp = {}
    with open(args.tree + ".stamp") as f:
        for line in f.readlines()[1:]:
            k, _, v = line.strip().partition(" ")
            stamp[k] = v
    counts = read_counts(args.tree + ".expected.tsv")
    probe_zips = read_counts(args.probe + ".expected.tsv")["zips"]
    data = {
        "scale": args.scale, "machine": machine(), "tree": stamp.get("summary", ""),
        "generation_s": float(stamp.get("seconds", "nan")), "runs": args.runs,
        "files": counts["files"], "zips": counts["zips"], "contenders": {},
    }
    with open(os.path.join(res, "contenders.tsv")) as f:
        for line in f:
            name, status = line.rstrip("\n").split("\t")
            data["contenders"][name] = {"status": status}
    # Every round ran every contender once, so a round's times are a pair
    # for any two contenders: the machine's drift over the run meets both.
    rounds = []
    for path in sorted(glob.glob(os.path.join(res, "times.*.json")),
                       key=lambda p: int(p.rsplit(".", 2)[-2])):
        with open(path) as f:
            rounds.append({r["command"]: r["times"][0] for r in json.load(f)["results"]})
    for name, c in data["contenders"].items():
        times = [r[name] for r in rounds if name in r]
        if times:
            c.update(times=times, median=statistics.median(times), min=min(times), max=max(times),
                     stddev=statistics.stdev(times) if len(times) > 1 else 0.0)
    data["paired_ratios"] = {
        o: {other: statistics.median(r[o] / r[other] for r in rounds)
            for other in data["contenders"] if other != o and rounds and all(
                o in r and other in r for r in rounds)}
        for o in OURS if rounds and all(o in r for r in rounds)}
    for name, c in data["contenders"].items():
        path = os.path.join(res, name + ".time")
        if os.path.exists(path):
            with open(path) as f:
                m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
            c["peak_kib"] = int(m.group(1))
    # Quorbel.exe against the bare walk, in rounds of their own.
    path = os.path.join(res, "wine-floor.json")
    if os.path.exists(path):
        with open(path) as f:
            data["wine_floor"] = json.load(f)
    reads = {}
    path = os.path.join(res, "reads.tsv")
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                name, tree, calls = line.split()
                reads.setdefault(name, {})[tree] = int(calls)
    for name, r in reads.items():
        c = data["contenders"][name]
        c["reads_per_archive"] = (r["tree"] - r["empty"]) / max(1, data["zips"])
        c["reads_per_small_archive"] = (r["probe"] - r["empty"]) / max(1, probe_zips)
    return data


def fmt(v, pattern):
    return "—" if v is None else format(v, pattern)


def scale_section(d):
    m = d["machine"]
    lines = [f"## {d['scale']} tree: {d['tree']}", "",
             f"Machine: {m['nproc']} cores, {m['cpu']}, {m['memory_gib']} GiB. "
             f"Tree made in {d['generation_s']:.1f} s. " + (
                 f"{d['runs']} warm rounds, each running every contender once (hyperfine), "
                 "after one warm-up round; a ratio is the median of the rounds' ratios."
                 if "paired_ratios" in d else
                 f"{d['runs']} warm runs each (hyperfine, one warm-up run); a ratio is "
                 "the ratio of the medians."), "",
             "| contender | median s | min–max s | σ s | peak RSS MiB | reads/archive | reads/small archive |",
             "|---|---|---|---|---|---|---|"]
    notes = []
    for name in ORDER:
        c = d["contenders"].get(name)
        if c is None:
            continue
        if "median" not in c:
            notes.append(f"- {LABELS[name]}: {c['status']}")
            continue
        peak = c.get("peak_kib")
        lines.append(
            f"| {LABELS[name]} | {c['median']:.3f} | {c['min']:.3f}–{c['max']:.3f} | "
            f"{c['stddev']:.3f} | {fmt(peak and peak / 1024, '.1f')} | "
            f"{fmt(c.get('reads_per_archive'), '.2f')} | {fmt(c.get('reads_per_small_archive'), '.2f')} |")
    lines.append("")
    lines += notes + ([""] if notes else [])
    ratio_lines = ["| ours | over | time ratio | target | met |", "|---|---|---|---|---|"]
    any_ours = False
    for o in OURS:
        oc = d["contenders"].get(o, {})
        if "median" not in oc:
            continue
        any_ours = True
        for other in ORDER:
            c = d["contenders"].get(other, {})
            # Of ours, only the Wine run is set against the host one.
            if (other in OURS and (o, other) != ("wine", "host")) or "median" not in c:
                continue
            # The median of the rounds' ratios; results written before the
            # runs were paired have only the ratio of the medians.
            ratio = d.get("paired_ratios", {}).get(o, {}).get(other, oc["median"] / c["median"])
            target = TIME_TARGETS.get(other) if o == "host" else None
            ratio_lines.append(
                f"| {LABELS[o]} | {LABELS[other]} | {ratio:.3f} | "
                f"{'≤ %.3g' % target if target else '—'} | "
                f"{('yes' if ratio <= target else 'NO') if target else '—'} |")
        if o == "host" and "reads_per_small_archive" in oc:
            r = oc["reads_per_small_archive"]
            ratio_lines.append(f"| {LABELS[o]} | read calls per small archive | {r:.2f} | "
                               f"≤ {SMALL_ARCHIVE_READS} | {'yes' if r <= SMALL_ARCHIVE_READS else 'NO'} |")
        if o == "host" and d["scale"] == "million" and "peak_kib" in oc:
            mib = oc["peak_kib"] / 1024
            ratio_lines.append(f"| {LABELS[o]} | peak memory MiB | {mib:.1f} | "
                               f"< {PEAK_MIB_MILLION} | {'yes' if mib < PEAK_MIB_MILLION else 'NO'} |")
    if any_ours:
        lines += ratio_lines + [""]
    else:
        lines += ["No build of ours was measured, so there are no ratios yet.", ""]
    if "wine_floor" in d:
        lines += wine_floor_section(d["wine_floor"])
    return lines


def wine_floor_section(f):
    n = len(f["rounds"])
    return [f"Quorbel.exe over the bare walk (`BareWalk.exe`) under the same Wine, {n} rounds of "
            "their own (`wine_floor.py`): the median of the rounds' ratios, their range and quartiles; "
            "time per file net of each one's run on an empty drive; the machine's load average "
            f"(1 minute) over the rounds. Build {f['build']}, {f['date']}.", ""] + wine_floor.markdown(f) + [""]


def growth_section(small, big):
    lines = [f"## Growth: {big['scale']} tree over {small['scale']} tree", "",
             f"Files ×{big['files'] / small['files']:.1f}, archives ×{big['zips'] / small['zips']:.1f}. "
             "Per-file ratio: time ratio divided by file ratio (1.0 is linear).", "",
             "| contender | time ratio | per-file ratio | target | met |", "|---|---|---|---|---|"]
    for name in ORDER:
        a, b = small["contenders"].get(name, {}), big["contenders"].get(name, {})
        if "median" not in a or "median" not in b:
            continue
        t = b["median"] / a["median"]
        per = t / (big["files"] / small["files"])
        target = GROWTH_LIMIT if name == "host" else None
        lines.append(f"| {LABELS[name]} | {t:.2f} | {per:.2f} | "
                     f"{'≤ %.2f' % target if target else '—'} | "
                     f"{('yes' if per <= target else 'NO') if target else '—'} |")
    return lines + [""]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scale", required=True)
    ap.add_argument("--results", required=True)
    ap.add_argument("--tree", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--runs", type=int, required=True)
    ap.add_argument("--json", required=True)
    ap.add_argument("--markdown", required=True)
    args = ap.parse_args()

    data = collect(args)
    with open(args.json, "w") as f:
        json.dump(data, f, indent=1, sort_keys=True)
        f.write("\n")
    print()
    print("\n".join(scale_section(data)))

    found = {}
    for path in glob.glob(os.path.join(os.path.dirname(args.json) or ".", "results-*.json")):
        with open(path) as f:
            d = json.load(f)
        found[d["scale"]] = d
    doc = ["# Scan benchmark results", "",
           "Written by `bench/run.sh` (see `bench/README.md`); times are warm, medians of "
           "hyperfine runs. Tables of every contender were checked equal before timing.", ""]
    for scale in ["default", "million"]:
        if scale in found:
            doc += scale_section(found[scale])
    if "default" in found and "million" in found:
        g = growth_section(found["default"], found["million"])
        doc += g
        if data["scale"] == "million":
            print("\n".join(g))
    # Measured on their own: the archive-heavy drive under Wine
    # (bench/wine_archives.sh) and the Wine cost per file (bench/wine_per_file.sh).
    for name in ("results-wine-archives.md", "results-wine-per-file.md"):
        path = os.path.join(os.path.dirname(args.json) or ".", name)
        if os.path.exists(path):
            with open(path) as f:
                doc += ["", f.read()]
    with open(args.markdown, "w") as f:
        f.write("\n".join(doc).rstrip("\n") + "\n")
    print(f"wrote {args.markdown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

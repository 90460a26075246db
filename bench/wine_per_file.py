#!/usr/bin/env python3
"""Summarises bench/wine_per_file.sh's traces and times: server requests and
seconds per file with Wine's theming hook on and off. Writes the section as
its own file and puts it at the end of RESULTS.md in place of an older one."""
import argparse
import collections
import re
import statistics

HEADER = "## Quorbel.exe under Wine: cost per file, theming hook on and off"
# Requests only, not their replies ("name() = ...").
REQUEST = re.compile(r"^[0-9a-f]{4}: ([a-z_0-9]+)\((?!\) = )")


def count(path):
    c = collections.Counter()
    with open(path, errors="replace") as f:
        for line in f:
            m = REQUEST.match(line)
            if m:
                c[m[1]] += 1
    return c


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--files", type=int, required=True)
    ap.add_argument("--rounds", type=int, required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--markdown", required=True)
    ap.add_argument("--results", required=True)
    args = ap.parse_args()
    small, big = args.files, 2 * args.files

    times = collections.defaultdict(dict)
    with open(f"{args.work}/times.tsv") as f:
        for line in f:
            rnd, theming, n, seconds = line.split()
            times[rnd][(theming, int(n))] = float(seconds)

    rows, detail = [], []
    for theming, label in (("on", "on (before)"), ("off", "off (now)")):
        a, b = count(f"{args.work}/trace-{theming}-{small}.txt"), count(f"{args.work}/trace-{theming}-{big}.txt")
        extra = {k: (b[k] - a[k]) / args.files for k in set(a) | set(b)}
        per_file = [(t[(theming, big)] - t[(theming, small)]) / args.files for t in times.values()]
        whole = [t[(theming, big)] for t in times.values()]
        rows.append(f"| {label} | {sum(extra.values()):.2f} | {extra.get('get_window_property', 0):.2f} | "
                    f"{statistics.median(per_file) * 1e6:.0f} | {min(per_file) * 1e6:.0f}–{max(per_file) * 1e6:.0f} | "
                    f"{statistics.median(whole):.2f} |")
        kinds = ", ".join(f"{k} {v:.2f}" for k, v in sorted(extra.items(), key=lambda kv: -kv[1]) if v >= 0.01)
        detail.append(f"- hook {theming}: {kinds}")
    ratios = {n: statistics.median(t[("off", n)] / t[("on", n)] for t in times.values()) for n in (small, big)}

    doc = [HEADER, "",
           f"Written by `bench/wine_per_file.sh {args.files} {args.rounds}`: trees of {small} and {big} files "
           f"({small // 20} and {big // 20} folders, {small // 50} and {big // 50} archives); per file is what "
           f"the larger tree cost more, over {args.files} files, so that start-up and the report cancel out. "
           "Requests are counted in the server's trace of the program; times come from "
           f"{args.rounds} rounds that each scan both trees in both settings in a shuffled order. Wine's theming "
           "hook reads a window property from the server at every WM_CTLCOLORSTATIC; `scripts/run.sh` and "
           "`bench/` now run the program with uxtheme disabled (the window is the same pixel for pixel in both "
           "languages, and the tables are equal), as in the Wine rows of the tables above.", "",
           "| theming hook | server requests per file | get_window_property per file | µs per file (median) "
           f"| µs per file (rounds) | {big}-file scan, median s |",
           "|---|---|---|---|---|---|", *rows, "",
           f"Median of the rounds' time ratio, hook off over hook on: {ratios[small]:.3f} for {small} files, "
           f"{ratios[big]:.3f} for {big}. The machine is shared, so the per-file time by difference is noisy "
           "(see its range); the request counts are exact.", "",
           "Requests per file, by kind (one peek per directory entry, dots and folders included; one text "
           "update per file and two more per archive; per archive and per folder one open, its descriptor and "
           "its close; Wine's directory cache per folder):", "", *detail]
    text = "\n".join(doc) + "\n"
    with open(args.markdown, "w") as f:
        f.write(text)
    with open(args.results) as f:
        results = f.read()
    at = results.find(HEADER)
    if at >= 0:
        results = results[:at]
    with open(args.results, "w") as f:
        f.write(results.rstrip("\n") + "\n\n" + text)
    print(text, end="")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

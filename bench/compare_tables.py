#!/usr/bin/env python3
"""Checks that scan tables agree.

Usage: compare_tables.py REFERENCE OTHER [OTHER ...]

Each file is a contender's output: "# files N" and "# zips N" lines, then
"ext<TAB>count<TAB>total<TAB>ratio-percent" lines. A file holding one bare
number (the find floor's count) is taken as a file count alone. Extensions,
counts, totals and the two counters must match exactly; ratios within
max(1e-4, count * 2^-25) relative, since the scan keeps its running mean in
single precision: each of the count's steps rounds the stored mean by at most
2^-24 of it, and the later steps shrink step k's error to k/count of it, so
the drift stays below (count / 2) * 2^-24.
Prints every difference; exits 1 if there is any.
"""
import sys

RATIO_TOLERANCE = 1e-4
SINGLE_PRECISION_STEP = 2.0 ** -24


def ratio_tolerance(count):
    return max(RATIO_TOLERANCE, count / 2 * SINGLE_PRECISION_STEP)


def load(path):
    counts, table = {}, {}
    with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) == 1 and lines[0].strip().isdigit():
        return {"files": int(lines[0])}, None
    for no, line in enumerate(lines, 1):
        if line.startswith("# "):
            key, _, value = line[2:].partition(" ")
            counts[key] = int(value)
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            raise SystemExit(f"{path}:{no}: not a table line: {line!r}")
        ext, n, total, ratio = fields
        if ext in table:
            raise SystemExit(f"{path}:{no}: extension {ext!r} twice")
        table[ext] = (int(n), int(total), float(ratio))
    return counts, table


def compare(ref_path, path):
    ref_counts, ref = load(ref_path)
    counts, table = load(path)
    problems = []
    for key in sorted(set(ref_counts) & set(counts)):
        if ref_counts[key] != counts[key]:
            problems.append(f"{key}: {counts[key]}, expected {ref_counts[key]}")
    if table is None:
        return problems
    for key in ("files", "zips"):
        if key not in counts:
            problems.append(f"no '# {key}' line")
    for ext in sorted(set(ref) - set(table)):
        problems.append(f"missing extension {ext!r}")
    for ext in sorted(set(table) - set(ref)):
        problems.append(f"extra extension {ext!r}")
    for ext in sorted(set(ref) & set(table)):
        (rn, rt, rr), (n, t, r) = ref[ext], table[ext]
        if n != rn:
            problems.append(f"{ext!r}: count {n}, expected {rn}")
        if t != rt:
            problems.append(f"{ext!r}: total {t}, expected {rt}")
        if abs(r - rr) > ratio_tolerance(rn) * abs(rr):
            problems.append(f"{ext!r}: ratio {r}, expected {rr}")
    return problems


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__.strip().splitlines()[2])
    failed = False
    for path in argv[2:]:
        problems = compare(argv[1], path)
        if problems:
            failed = True
            print(f"{path}: {len(problems)} difference(s) from {argv[1]}")
            for p in problems[:20]:
                print(f"  {p}")
            if len(problems) > 20:
                print(f"  ... and {len(problems) - 20} more")
        else:
            print(f"{path}: agrees with {argv[1]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

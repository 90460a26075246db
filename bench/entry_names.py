#!/usr/bin/env python3
"""Per-entry cost of long stored entry names in the host scan.

    bench/entry_names.py [--runs N] [--scan PROGRAM ...]

Makes one drive per kind of name under build/bench/entry-names (kept between
runs), each a folder of one archive of stored one-byte entries, and times the
host scan (preset host-release) over each: the median of N runs, less the
median over an empty drive, divided by the entries. Kinds:

  short     "f123456.txt", 100,000 entries
  1000      1,000-byte names of Hangul folders, 20,000 entries
  65535     65,535-byte names (the longest a record holds), 2,000 entries
  steps     63,009-byte names of 21,000 parent steps, 2,000 entries: the
            reader decodes and cleans all of each

Each drive's table is checked (the key of every entry) before it is timed.
With several --scan programs (another build, for instance that of an earlier
commit) each is timed over each drive, in turn within every round.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FOLDER = '한국어폴더이름입니다열글자/'


def hangul_name(total, tail):
    """Hangul folders, then filler, then tail: total bytes of UTF-8."""
    room = total - len(tail.encode())
    folders = FOLDER * (room // len(FOLDER.encode()))
    return folders + 'b' * (room - len(folders.encode())) + tail


def names(kind, count):
    if kind == 'short':
        return ['f%06d.txt' % i for i in range(count)]
    if kind == '1000':
        return [hangul_name(1000, 'n%06d.pdf' % i) for i in range(count)]
    if kind == '65535':
        return [hangul_name(65535, 'n%06d.log' % i) for i in range(count)]
    if kind == 'steps':
        return ['a/' + '../' * 21000 + 'x%06d' % i for i in range(count)]
    raise ValueError(kind)


KINDS = {'short': 100000, '1000': 20000, '65535': 2000, 'steps': 2000}


def make_drive(base, kind, count):
    folder = os.path.join(base, kind)
    stamp = folder + '.stamp'
    if os.path.exists(stamp):
        return folder
    os.makedirs(folder, exist_ok=True)
    with zipfile.ZipFile(os.path.join(folder, 'names.zip'), 'w', zipfile.ZIP_STORED) as z:
        for name in names(kind, count):
            z.writestr(name, b'x')
    open(stamp, 'w').close()
    return folder


def expected_table(kind, count):
    table = {}
    for name in names(kind, count):
        key = '.' + name.rsplit('.', 1)[1].lower()
        table[key] = table.get(key, 0) + 1
    return table


def scan(program, folder):
    out = subprocess.run([program, folder], check=True, stdout=subprocess.PIPE).stdout.decode()
    table = {}
    for line in out.splitlines():
        if line.startswith('#'):
            continue
        key, count = line.split('\t')[:2]
        table[key] = int(count)
    return table


def timed(program, folder):
    began = time.perf_counter()
    subprocess.run([program, folder], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - began


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--runs', type=int, default=7)
    ap.add_argument('--scan', action='append')
    args = ap.parse_args()
    programs = args.scan or [os.path.join(ROOT, 'build', 'host-release', 'bench', 'quorbel_host_scan')]
    base = os.path.join(ROOT, 'build', 'bench', 'entry-names')
    empty = os.path.join(base, 'empty')
    os.makedirs(empty, exist_ok=True)
    drives = {kind: make_drive(base, kind, count) for kind, count in KINDS.items()}
    for program in programs:
        for kind, folder in drives.items():
            got = scan(program, folder)
            want = expected_table(kind, KINDS[kind])
            if got != want:
                print('%s over %s: table differs (%d keys, %d expected)' % (program, kind, len(got), len(want)))
    times = {(p, k): [] for p in programs for k in list(drives) + ['empty']}
    for _ in range(args.runs):
        for program in programs:
            times[(program, 'empty')].append(timed(program, empty))
            for kind, folder in drives.items():
                times[(program, kind)].append(timed(program, folder))
    for program in programs:
        print(program)
        floor = statistics.median(times[(program, 'empty')])
        print('  %-6s %9s %10s %12s %14s' % ('names', 'entries', 'median s', 'us / entry', 'ns / name byte'))
        for kind, folder in drives.items():
            count = KINDS[kind]
            per_entry = (statistics.median(times[(program, kind)]) - floor) / count
            size = len(names(kind, 1)[0].encode())
            print('  %-6s %9d %10.3f %12.2f %14.2f' % (kind, count, statistics.median(times[(program, kind)]),
                                                      per_entry * 1e6, per_entry * 1e9 / size))
    return 0


if __name__ == '__main__':
    sys.exit(main())

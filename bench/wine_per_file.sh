#!/usr/bin/env bash
# What one more file costs Quorbel.exe under Wine, with Wine's theming hook
# on and off: bench/wine_per_file.sh [FILES] [ROUNDS]
#
# Two trees of the same shape, FILES and twice FILES files (default 10000),
# are scanned through bench/wine_scan.sh. Per file is what the larger tree
# cost more, divided by FILES: start-up and the report cancel out.
# - server requests per file, by request, from one scan of each tree with the
#   server tracing the program's requests;
# - seconds per file, from ROUNDS (default 5) rounds, each scanning both trees
#   in both settings in a shuffled order; the median over rounds.
# The tables of both settings are checked equal.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=${1:-10000}
rounds=${2:-5}
work=$root/build/bench-per-file
prefix=${QUORBEL_WIN32_BUILD:-$root/build/win32}/wineprefix-bench
mkdir -p "$work"
sizes=("$files" $((files * 2)))
for n in "${sizes[@]}"; do
  python3 "$root/bench/make_drive.py" --out "$work/tree-$n" --files "$n" --folders $((n / 20)) \
    --archives $((n / 50)) --entries $((n / 2)) >/dev/null
done

scan() {  # theming tree
  QUORBEL_WINE_THEMING=$1 bash "$root/bench/wine_scan.sh" "$work/tree-$2"
}

for n in "${sizes[@]}"; do
  scan on "$n" >"$work/table-on-$n.tsv"
  scan off "$n" >"$work/table-off-$n.tsv"
  cmp -s "$work/table-on-$n.tsv" "$work/table-off-$n.tsv" || {
    echo "wine_per_file: the tables differ with and without theming ($n files)" >&2
    exit 1
  }
  for theming in on off; do
    QUORBEL_WINE_THEMING=$theming QUORBEL_WINE_TRACE=$work/trace-$theming-$n.txt \
      bash "$root/bench/wine_scan.sh" "$work/tree-$n" >/dev/null
    # The trace is whole once the server has ended by itself.
    WINEPREFIX=$prefix wineserver -w
  done
done

: >"$work/times.tsv"
for round in $(seq "$rounds"); do
  for run in $(printf '%s\n' on:${sizes[0]} on:${sizes[1]} off:${sizes[0]} off:${sizes[1]} | shuf); do
    start=$(date +%s.%N)
    scan "${run%%:*}" "${run##*:}" >/dev/null
    end=$(date +%s.%N)
    printf '%s\t%s\t%s\t%s\n' "$round" "${run%%:*}" "${run##*:}" "$(echo "$end - $start" | bc)" >>"$work/times.tsv"
  done
done

python3 - "$files" "$work" <<'PY'
import collections, re, statistics, sys
files, work = int(sys.argv[1]), sys.argv[2]
# Requests only, not their replies ("name() = ...").
request = re.compile(r"^[0-9a-f]{4}: ([a-z_0-9]+)\((?!\) = )")
def count(path):
    c = collections.Counter()
    with open(path, errors="replace") as f:
        for line in f:
            m = request.match(line)
            if m:
                c[m[1]] += 1
    return c
times = collections.defaultdict(dict)
with open(f"{work}/times.tsv") as f:
    for line in f:
        rnd, theming, n, seconds = line.split()
        times[(rnd, theming)][int(n)] = float(seconds)
for theming in ("on", "off"):
    small, big = count(f"{work}/trace-{theming}-{files}.txt"), count(f"{work}/trace-{theming}-{2 * files}.txt")
    extra = {k: (big[k] - small[k]) / files for k in set(big) | set(small)}
    per_file = [(t[2 * files] - t[files]) / files for (rnd, th), t in times.items() if th == theming]
    whole = [t[2 * files] for (rnd, th), t in times.items() if th == theming]
    print(f"theming {theming}: {statistics.median(per_file) * 1e6:.0f} us per file "
          f"(rounds {min(per_file) * 1e6:.0f}-{max(per_file) * 1e6:.0f}), "
          f"{2 * files} files in {statistics.median(whole):.2f} s; "
          f"{sum(extra.values()):.2f} server requests per file:")
    for k, v in sorted(extra.items(), key=lambda kv: -kv[1]):
        if abs(v) >= 0.01:
            print(f"  {k:<28} {v:6.2f}")
PY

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
# The tables of both settings are checked equal. Writes
# bench/results-wine-per-file.md, which bench/RESULTS.md ends with.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=${1:-10000}
rounds=${2:-5}
work=$root/build/bench-per-file
# wine_drive.sh's prefix, which wine_scan.sh uses.
prefix=${QUORBEL_WIN32_BUILD:-$root/build/win32}/wineprefix-bench
[ "${QUORBEL_WINEARCH:-win64}" = win64 ] || prefix=$prefix-$QUORBEL_WINEARCH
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

python3 "$root/bench/wine_per_file.py" --files "$files" --rounds "$rounds" --work "$work" \
  --markdown "$root/bench/results-wine-per-file.md" --results "$root/bench/RESULTS.md"

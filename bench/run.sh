#!/usr/bin/env bash
# The scan benchmark. Makes the synthetic drive, checks that every contender
# gives the same table, and only then measures: time (hyperfine, warm runs),
# peak memory (GNU time -v) and read calls per archive (strace). Prints the
# results with the ratios of ours over the others and writes them to
# build/bench/ (RESULTS.md, results-SCALE.json); with --update, to the
# tracked bench/RESULTS.md and bench/results-SCALE.json instead.
#
# Usage: bench/run.sh [--scale default|million] [--runs N] [--no-build] [--update]
#
# First installs what is missing (scripts/setup.sh) and builds our two
# programs: the host scan (preset host-release) and, unless "wine" is in
# BENCH_SKIP, Quorbel.exe with its driver and the bare walk it is set against
# (preset win32). --no-build measures whatever is built already.
#
# Environment:
#   QUORBEL_HOST_SCAN  our host scan program, run as PROGRAM TREE
#                      (default build/host-release/bench/quorbel_host_scan)
#   QUORBEL_WINE_SCAN  command that runs Quorbel.exe under Wine, run as
#                      COMMAND TREE (TREE a host path); unset: bench/wine_scan.sh
#                      when build/win32 holds Quorbel.exe and QuorbelDriver.exe;
#                      set empty: not measured
#   QUORBEL_WINE_WALK  command that runs the bare walk under Wine, as COMMAND TREE
#                      (default bench/wine_walk.sh, with build/win32/BareWalk.exe)
#   BENCH_SKIP         contenders to leave out, e.g. "zipinfo"; "walker" leaves
#                      out Quorbel.exe's rounds against the bare walk (wine_floor.py)
#   QUORBEL_JOBS       the build's parallelism (default: the number of cores)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
scale=default
runs=
build=1
update=0
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --update) update=1; shift ;;
    -h|--help) sed -n '2,25p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
case $scale in
  default) tree_name=drive; runs=${runs:-10} ;;
  million) tree_name=drive-million; runs=${runs:-3} ;;
  *) echo "run.sh: --scale is default or million" >&2; exit 2 ;;
esac

skip=" ${BENCH_SKIP:-} "
if [ $build = 1 ]; then
  bash "$root/scripts/setup.sh"
  jobs=${QUORBEL_JOBS:-$(nproc)}
  (cd "$root" && cmake --preset host-release >/dev/null &&
    cmake --build --preset host-release -j "$jobs" --target quorbel_host_scan)
  if [[ $skip != *" wine "* ]]; then
    (cd "$root" && cmake --preset win32 >/dev/null &&
      cmake --build --preset win32 -j "$jobs" --target Quorbel QuorbelDriver BareWalk)
  fi
fi

for tool in hyperfine strace /usr/bin/time zipinfo python3; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$root/build/bench
tree=$work/$tree_name
probe=$work/probe   # archives small enough to fit any read window
empty=$work/empty   # start-up reads, subtracted from the counts
out=$work/results-$scale
rm -rf "$out"
mkdir -p "$out" "$empty"

host_scan=${QUORBEL_HOST_SCAN:-$root/build/host-release/bench/quorbel_host_scan}
case $host_scan in /*) ;; *) host_scan=$PWD/$host_scan ;; esac
wine_scan=${QUORBEL_WINE_SCAN-}
if [ -z "${QUORBEL_WINE_SCAN+set}" ] && [ -f "$root/build/win32/Quorbel.exe" ] &&
   [ -f "$root/build/win32/QuorbelDriver.exe" ]; then
  wine_scan="bash $(printf '%q' "$here/wine_scan.sh")"
fi

q() { printf '%q' "$1"; }
# The shell command of a contender on a tree.
command_for() {
  local t
  t=$(q "$2")
  case $1 in
    floor) echo "find $t -type f | wc -l" ;;
    zipfile) echo "python3 $(q "$here/peers/zipfile_survey.py") $t" ;;
    zipinfo) echo "sh $(q "$here/peers/zipinfo_survey.sh") $t" ;;
    host) echo "$(q "$host_scan") $t" ;;
    wine) echo "$wine_scan $t" ;;
  esac
}

echo "== drive ($scale)"
python3 "$here/make_drive.py" --out "$tree" --scale "$scale"
python3 "$here/make_drive.py" --out "$probe" --files 200 --folders 10 --archives 200 --entries 1200 --tiny

# name, then what the run does with it: measured or a note why not.
: > "$out/contenders.tsv"
active=()
add() {
  if [[ $skip == *" $1 "* ]]; then
    printf '%s\tskipped: in BENCH_SKIP\n' "$1" >> "$out/contenders.tsv"
  else
    active+=("$1")
    printf '%s\tmeasured\n' "$1" >> "$out/contenders.tsv"
  fi
}
add floor
add zipfile
add zipinfo
if [ -x "$host_scan" ]; then
  add host
else
  # Named from the work tree's root: the report is committed.
  printf 'host\tskipped: no program at %s (set QUORBEL_HOST_SCAN)\n' "${host_scan#"$root"/}" >> "$out/contenders.tsv"
  echo "note: ours (host) not measured: no program at $host_scan"
fi
if [ -n "$wine_scan" ]; then
  add wine
else
  printf 'wine\tskipped: no build/win32/Quorbel.exe and QuorbelDriver.exe, or QUORBEL_WINE_SCAN set empty\n' \
    >> "$out/contenders.tsv"
  echo "note: Quorbel.exe under Wine not measured: no win32 build of it and its driver, or QUORBEL_WINE_SCAN empty"
fi

# Quorbel.exe against the bare walk under the same Wine: rounds of their own
# (wine_floor.py), after the contenders' rounds.
walker=0
if [[ " ${active[*]} " == *" wine "* ]]; then
  if [[ $skip == *" walker "* ]]; then
    printf 'walker\tskipped: in BENCH_SKIP\n' >> "$out/contenders.tsv"
  elif [ -z "${QUORBEL_WINE_WALK:-}" ] && [ ! -f "$root/build/win32/BareWalk.exe" ]; then
    printf 'walker\tskipped: no build/win32/BareWalk.exe\n' >> "$out/contenders.tsv"
    echo "note: Quorbel.exe not set against the bare walk: no build/win32/BareWalk.exe"
  else
    walker=1
    printf 'walker\tmeasured: wine_floor.py\n' >> "$out/contenders.tsv"
  fi
fi

echo "== tables"
# Every contender's table is checked against the one the generator wrote,
# before any time is taken.
outputs=()
for c in "${active[@]}"; do
  sh -c "$(command_for "$c" "$tree")" > "$out/$c.out" || { echo "run.sh: $c failed" >&2; exit 1; }
  outputs+=("$out/$c.out")
done
if ! python3 "$here/compare_tables.py" "$tree.expected.tsv" "${outputs[@]}"; then
  echo "run.sh: the tables disagree; no time is reported" >&2
  exit 1
fi
strace_set=()
for c in zipfile host; do
  [[ " ${active[*]} " == *" $c "* ]] && strace_set+=("$c")
done
for c in "${strace_set[@]}"; do
  sh -c "$(command_for "$c" "$probe")" > "$out/$c.probe.out"
  python3 "$here/compare_tables.py" "$probe.expected.tsv" "$out/$c.probe.out" ||
    { echo "run.sh: $c disagrees on the probe tree" >&2; exit 1; }
done

echo "== time ($runs warm rounds)"
# Rounds, each running every contender once, rather than all runs of one
# contender after another: the shared machine's speed drifts over minutes,
# and a round's times can then be compared with each other. Each round runs
# them in an order of its own (shuffled, seeded by the round's number), so
# that no contender always runs right after the same one.
round() {
  local hf=() c
  for c in $(python3 -c 'import random, sys
order = sys.argv[2:]
random.Random(int(sys.argv[1])).shuffle(order)
print(*order)' "$1" "${active[@]}"); do
    hf+=(-n "$c" "$(command_for "$c" "$tree")")
  done
  hyperfine --runs 1 --style none --export-json "$2" "${hf[@]}"
}
round 0 /dev/null  # warm-up
for ((r = 1; r <= runs; r++)); do
  round "$r" "$out/times.$r.json"
  printf 'round %d of %d\n' "$r" "$runs"
done

if [ $walker = 1 ]; then
  echo "== Quorbel.exe over the bare walk under Wine ($runs rounds)"
  python3 "$here/wine_floor.py" "$tree" --empty "$empty" --rounds "$runs" --label "$scale" \
    --json "$out/wine-floor.json"
fi

echo "== peak memory"
for c in "${active[@]}"; do
  /usr/bin/time -v -o "$out/$c.time" sh -c "$(command_for "$c" "$tree")" > /dev/null
done

echo "== read calls"
: > "$out/reads.tsv"
for c in "${strace_set[@]}"; do
  for t in tree probe empty; do
    strace -f -c -e trace=read,pread64 -o "$out/$c.$t.strace" \
      sh -c "$(command_for "$c" "${!t}")" > /dev/null
    calls=$(awk '$NF == "read" || $NF == "pread64" { s += $4 } END { print s + 0 }' "$out/$c.$t.strace")
    printf '%s\t%s\t%s\n' "$c" "$t" "$calls" >> "$out/reads.tsv"
  done
done

# The tracked results change only when asked; otherwise the report goes
# beside the run's raw results, with whatever other scale was measured there.
report=$work
[ $update = 0 ] || report=$here
python3 "$here/summarize.py" --scale "$scale" --results "$out" --tree "$tree" --probe "$probe" \
  --runs "$runs" --json "$report/results-$scale.json" --markdown "$report/RESULTS.md"
[ $update = 1 ] || echo "(bench/RESULTS.md unchanged: bench/run.sh --update writes it)"

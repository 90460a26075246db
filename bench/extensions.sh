#!/usr/bin/env bash
# The extension benchmark: the host scan (preset host-release) over a drive of
# one archive of N entries, each entry with its own extension, against a drive
# of one archive of N entries that all share one; N is 10,000, 100,000 and
# 1,000,000 (and 131,072 whose extensions all share one bucket of the table).
# The time per entry must stay flat as N grows; the peak memory of a million
# distinct extensions is measured too. Writes bench/RESULTS-extensions.md.
#
# Usage: bench/extensions.sh [--runs N] [--no-build] [--before PROGRAM]
#                            [--wine] [--wine-before BUILD]
#   --runs N            timed runs of each scan (default 5; 3 for a million)
#   --no-build          measure whatever is built already
#   --before PROGRAM    an earlier build of the host scan, timed beside ours
#                       on the drives of up to 100,000 entries; its peak
#                       memory is taken on the million distinct extensions
#   --wine              Quorbel.exe under Wine (bench/wine_scan.sh) on the
#                       150,000 numbered logs (logs/app.log.0 ... .149999),
#                       one timed run
#   --wine-before BUILD an earlier win32 build folder, timed the same way
#
# Environment: QUORBEL_HOST_SCAN, our host scan program (default
# build/host-release/bench/quorbel_host_scan); QUORBEL_JOBS, the build's
# parallelism (default: the number of cores).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
runs=
build=1
before=
wine=0
wine_before=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --before) before=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --wine) wine=1; shift ;;
    --wine-before) wine_before=$(cd "$2" && pwd); shift 2 ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) echo "extensions.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [ $build = 1 ]; then
  bash "$root/scripts/setup.sh"
  (cd "$root" && cmake --preset host-release >/dev/null &&
    cmake --build --preset host-release -j "${QUORBEL_JOBS:-$(nproc)}" --target quorbel_host_scan)
  if [ $wine = 1 ]; then
    (cd "$root" && cmake --preset win32 >/dev/null &&
      cmake --build --preset win32 -j "${QUORBEL_JOBS:-$(nproc)}" --target Quorbel QuorbelDriver)
  fi
fi
host_scan=${QUORBEL_HOST_SCAN:-$root/build/host-release/bench/quorbel_host_scan}
for tool in hyperfine python3 "$host_scan"; do
  command -v "$tool" >/dev/null || { echo "extensions.sh: $tool is missing" >&2; exit 1; }
done

work=$root/build/bench/extensions
out=$work/results
rm -rf "$out"
mkdir -p "$out"
: > "$out/rows.tsv"  # kind, entries, program, runs json
: > "$out/memory.tsv"  # label, kind, entries, peak KiB

# Runs PROGRAM over the drive once to check its table, then times it.
measure() {
  local label=$1 kind=$2 entries=$3 program=$4 n=$5 drive=$work/$2-$3
  local expected=$entries
  [ "$kind" = one ] && expected=1
  local rows
  rows=$("$program" "$drive" | tail -n +3 | wc -l)
  if [ "$rows" != "$expected" ]; then
    echo "extensions.sh: $label on $kind-$entries gave $rows rows, not $expected" >&2
    exit 1
  fi
  hyperfine --runs "$n" --warmup 1 --style none --export-json "$out/$label-$kind-$entries.json" \
    "$(printf '%q %q' "$program" "$drive")" >/dev/null 2>>"$out/hyperfine.log"
  printf '%s\t%s\t%s\t%s\n' "$label" "$kind" "$entries" "$out/$label-$kind-$entries.json" >> "$out/rows.tsv"
  echo "$label $kind $entries: done"
}

# The peak resident memory of one run of PROGRAM over the drive.
peak() {
  local label=$1 kind=$2 entries=$3 program=$4 kib
  kib=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$program" "$work/$kind-$entries")
  printf '%s\t%s\t%s\t%s\n' "$label" "$kind" "$entries" "$kib" >> "$out/memory.tsv"
}

for entries in 10000 100000 1000000; do
  n=${runs:-5}
  [ $entries = 1000000 ] && n=${runs:-3}
  for kind in one distinct; do
    python3 "$here/make_extensions.py" --out "$work/$kind-$entries" --kind $kind --entries $entries
    measure ours $kind $entries "$host_scan" "$n"
    if [ -n "$before" ] && [ $entries -le 100000 ]; then
      measure before $kind $entries "$before" "$n"
    fi
  done
done
peak ours distinct 1000000 "$host_scan"
[ -n "$before" ] && peak before distinct 1000000 "$before"

python3 "$here/make_extensions.py" --out "$work/samehash-131072" --kind samehash --entries 131072
python3 "$here/make_extensions.py" --out "$work/one-131072" --kind one --entries 131072
measure ours one 131072 "$host_scan" "${runs:-5}"
measure ours samehash 131072 "$host_scan" "${runs:-5}"

: > "$out/wine.tsv"  # label, seconds
wine_run() {
  local label=$1 build_dir=$2 drive=$work/logs-150000 start end
  python3 "$here/make_extensions.py" --out "$drive" --kind distinct --entries 150000 --name logs.zip
  # A first run makes the prefix and starts its server; it is not timed.
  mkdir -p "$work/empty"
  QUORBEL_WIN32_BUILD=$build_dir bash "$here/wine_scan.sh" "$work/empty" > /dev/null
  start=$(date +%s%N)
  QUORBEL_WIN32_BUILD=$build_dir bash "$here/wine_scan.sh" "$drive" > "$out/wine-$label.out"
  end=$(date +%s%N)
  rows=$(tail -n +3 "$out/wine-$label.out" | wc -l)
  [ "$rows" = 150000 ] || { echo "extensions.sh: Wine ($label) gave $rows rows, not 150000" >&2; exit 1; }
  printf '%s\t%s\n' "$label" "$(((end - start) / 1000000))" >> "$out/wine.tsv"
  echo "wine $label: done"
}
[ $wine = 1 ] && wine_run ours "$root/build/win32"
[ -n "$wine_before" ] && wine_run before "$wine_before"

python3 - "$out" "$here/RESULTS-extensions.md" <<'PY'
import json, os, platform, subprocess, sys
out, markdown = sys.argv[1:3]
times = {}
for line in open(os.path.join(out, "rows.tsv")):
    label, kind, entries, path = line.rstrip("\n").split("\t")
    result = json.load(open(path))["results"][0]
    times[(label, kind, int(entries))] = (result["median"], result["min"], result["max"], len(result["times"]))
wine = [line.rstrip("\n").split("\t") for line in open(os.path.join(out, "wine.tsv"))]
wine = [(label, int(ms) / 1000) for label, ms in wine]
memory = {}
for line in open(os.path.join(out, "memory.tsv")):
    label, kind, entries, kib = line.rstrip("\n").split("\t")
    memory[label] = int(kib)

def cell(key):
    if key not in times:
        return "", ""
    median, low, high, n = times[key]
    return f"{median:.3f} ({low:.3f}-{high:.3f}, {n} runs)", f"{median / key[2] * 1e6:.2f}"

lines = [
    "# Extension benchmark",
    "",
    "Written by `bench/extensions.sh`. The host scan (preset `host-release`) over a drive",
    "holding one archive of N stored one-byte entries: `distinct`, N extensions",
    "(`logs/app.log.0` ...); `one`, one extension (`logs/app.0.log` ...), names of the",
    "same lengths. Median wall time of the whole program, the report included (its",
    "range and the number of timed runs in brackets), and that time per entry in µs.",
    "The time per entry must stay flat as N grows.",
    "",
    "| entries | one extension: s | µs/entry | distinct: s | µs/entry | distinct / one |",
    "|---:|---:|---:|---:|---:|---:|",
]
for n in (10000, 100000, 1000000):
    one, one_per = cell(("ours", "one", n))
    distinct, distinct_per = cell(("ours", "distinct", n))
    ratio = times[("ours", "distinct", n)][0] / times[("ours", "one", n)][0]
    lines.append(f"| {n:,} | {one} | {one_per} | {distinct} | {distinct_per} | {ratio:.1f} |")
same, same_per = cell(("ours", "samehash", 131072))
one, one_per = cell(("ours", "one", 131072))
lines += [
    f"| 131,072, one bucket | {one} | {one_per} | {same} | {same_per} | "
    f"{times[('ours', 'samehash', 131072)][0] / times[('ours', 'one', 131072)][0]:.1f} |",
    "",
    "The last row: 131,072 distinct extensions of 17 blocks, each `aa` or `b@`, which",
    "all have one class-library string hash and so all fall in one of the 17 buckets",
    "(the map under the table hashes keys its own way).",
    "",
    "A `distinct` entry costs more than a `one` entry because each adds a key to the",
    "table, a node of the map far from the last one in memory, and a row to the report.",
    "",
    "Peak resident memory of one run over the million distinct extensions, the",
    "program's start-up and report included:",
    "",
    "| build | MiB |",
    "|---|---:|",
]
names = {"ours": "this one", "before": "earlier"}
lines += [f"| {names[label]} | {kib / 1024:.1f} |" for label, kib in memory.items()]
if any(key[0] == "before" for key in times):
    lines += ["", "An earlier build, on the same drives:", "",
              "| entries | one extension: s | µs/entry | distinct: s | µs/entry |", "|---:|---:|---:|---:|---:|"]
    for n in (10000, 100000):
        if ("before", "one", n) not in times:
            continue
        one, one_per = cell(("before", "one", n))
        distinct, distinct_per = cell(("before", "distinct", n))
        lines.append(f"| {n:,} | {one} | {one_per} | {distinct} | {distinct_per} |")
if wine:
    lines += ["", "Quorbel.exe under Wine (`bench/wine_scan.sh`, one run, Wine's start-up included) on",
              "one archive of the 150,000 numbered logs `logs/app.log.0` ... `logs/app.log.149999`:", ""]
    lines += ["| build | s |", "|---|---:|"]
    lines += [f"| {names[label]} | {seconds:.1f} |" for label, seconds in wine]
cpu = ""
try:
    cpu = next(l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name"))
except (OSError, StopIteration):
    pass
lines += ["", f"Machine: {cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}."]
open(markdown, "w").write("\n".join(lines) + "\n")
print("\n".join(lines))
PY

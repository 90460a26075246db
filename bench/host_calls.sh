#!/usr/bin/env bash
# System calls of the host scan, by call, per archive and per folder of a
# tree: bench/host_calls.sh [FILES]
#
# strace counts the calls of the host scan (preset host-release) over a tree
# of FILES files (default 10000) and over an empty one, whose calls (start-up,
# the report) are taken off. The stat family should be one call per archive
# and none per folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=${1:-10000}
scan=${QUORBEL_HOST_SCAN:-$root/build/host-release/bench/quorbel_host_scan}
[ -x "$scan" ] || {
  echo "host_calls: no $scan (cmake --build --preset host-release --target quorbel_host_scan)" >&2
  exit 1
}
work=$root/build/bench-host-calls
mkdir -p "$work/empty"
folders=$((files / 20)) archives=$((files / 100))
python3 "$root/bench/make_drive.py" --out "$work/tree" --files "$files" --folders "$folders" \
  --archives "$archives" --entries $((files / 5)) >/dev/null
for t in tree empty; do
  strace -f -c -o "$work/$t.strace" "$scan" "$work/$t" >/dev/null
done
python3 - "$work" "$archives" "$folders" <<'PY'
import sys
work, archives, folders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def calls(path):
    c = {}
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) >= 5 and p[0][0].isdigit() and p[-1] != "total":
                c[p[-1]] = int(p[3])
    return c
tree, empty = calls(f"{work}/tree.strace"), calls(f"{work}/empty.strace")
extra = {k: tree.get(k, 0) - empty.get(k, 0) for k in tree}
stats = sum(v for k, v in extra.items() if "stat" in k)
print(f"{archives} archives, {folders} folders: stat family {stats} calls "
      f"({stats / (archives + folders):.2f} per archive or folder)")
for k, v in sorted(extra.items(), key=lambda kv: -kv[1]):
    if v:
        print(f"  {k:<16} {v:8d}")
PY

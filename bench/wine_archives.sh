#!/usr/bin/env bash
# Quorbel.exe over the bare walk under Wine on an archive-heavy drive: every
# one of its 10,000 files an archive (100,000 entries in all, about ten an
# archive), so that what each archive costs the program shows, not the walk.
# No target: the ratio is set against that of the build before.
#
#   bash bench/wine_archives.sh [--rounds N] [--update]
#
# Needs the win32 build (Quorbel QuorbelDriver BareWalk). Writes
# results-wine-archives.md (a section of RESULTS.md, added by summarize.py
# on the next bench/run.sh) and its JSON to build/bench/; with --update, the
# Markdown to bench/ instead.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
rounds=10
update=0
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --update) update=1; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "wine_archives.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
work=$root/build/bench
tree=$work/drive-archives
python3 "$here/make_drive.py" --out "$tree" --files 10000 --folders 500 --archives 10000 --entries 100000
mkdir -p "$work/empty"
python3 "$here/wine_floor.py" "$tree" --empty "$work/empty" --rounds "$rounds" --label "10,000 archives" --target 0 \
  --json "$work/wine-archives.json" --markdown "$work/wine-archives.table.md"
report=$work
[ $update = 0 ] || report=$here
python3 - "$work/wine-archives.json" "$work/wine-archives.table.md" "$report/results-wine-archives.md" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
table = open(sys.argv[2]).read()
with open(sys.argv[3], "w") as f:
    f.write("## Quorbel.exe over the bare walk under Wine: an archive-heavy drive\n\n"
            f"Written by `bench/wine_archives.sh --rounds {len(d['rounds'])}` ({d['date']}, build {d['build']}): "
            f"{d['tree']}. Each round runs Quorbel.exe and `BareWalk.exe` on the drive in turn "
            "(alternating which goes first), then both on an empty drive; the ratio is the median of the "
            "rounds' ratios (range; quartiles), the time per file is net of the empty drive's run, the load "
            "is the machine's load average (1 minute) over the rounds.\n\n" + table)
print(f"wrote {sys.argv[3]}")
PY

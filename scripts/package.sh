#!/usr/bin/env bash
# Builds the release of Quorbel.exe (the win32 preset) and packs it for
# Windows users:
#
#   bash scripts/package.sh [--preset PRESET] [--build DIR] [--out DIR]
#
# writes OUT/Quorbel-<version>-win32.zip (Quorbel.exe, README.txt, LICENSE.txt,
# THIRD-PARTY-NOTICES.txt) and OUT/SHA256SUMS; OUT is dist/ unless given,
# PRESET win32 (win32-strict: the test command's build), DIR build/PRESET.
# The same commit gives the same bytes. QUORBEL_JOBS sets the build's
# parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset=win32
build=
out=dist
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--preset PRESET] [--build DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
build=${build:-build/$preset}

bash scripts/setup.sh >/dev/null
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" -j "${QUORBEL_JOBS:-$(nproc)}" --target Quorbel
python3 scripts/package.py --source "$PWD" --build "$build" --out "$out"

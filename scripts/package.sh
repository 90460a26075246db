#!/usr/bin/env bash
# Builds the release of Quorbel.exe (the win32 preset) and packs it for
# Windows users:
#
#   bash scripts/package.sh [--build DIR] [--out DIR]
#
# writes OUT/Quorbel-<version>-win32.zip (Quorbel.exe, README.txt, LICENSE.txt,
# THIRD-PARTY-NOTICES.txt) and OUT/SHA256SUMS; OUT is dist/ unless given,
# DIR build/win32. The same commit gives the same bytes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build/win32
out=dist
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh >/dev/null
cmake --preset win32 -B "$build" >/dev/null
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8  # a shared machine
cmake --build "$build" -j "$jobs" --target Quorbel
python3 scripts/package.py --source "$PWD" --build "$build" --out "$out"

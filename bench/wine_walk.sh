#!/usr/bin/env bash
# The bare walk under Wine, the floor that Quorbel.exe is set against:
# bench/wine_walk.sh TREE
#
# TREE becomes drive D of the same prefix that wine_scan.sh uses (same
# server, same mapping), BareWalk.exe walks D: and the counts are printed in
# the contenders' form ("# files N", "# zips N", "# tail-bytes N").
#
# Needs the win32 build: cmake --build --preset win32 --target BareWalk
# (QUORBEL_WIN32_BUILD: another build folder).
set -euo pipefail
tree=$(cd "${1:?usage: wine_walk.sh TREE}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUORBEL_WIN32_BUILD:-$root/build/win32}
[ -f "$build/BareWalk.exe" ] || {
  echo "wine_walk: no $build/BareWalk.exe (cmake --build --preset win32 --target BareWalk)" >&2
  exit 1
}
# shellcheck source=bench/wine_drive.sh
. "$root/bench/wine_drive.sh"
quiet wineserver -p5 || true
wine "$build/BareWalk.exe" 'D:' </dev/null 2>/dev/null | tr -d '\r'

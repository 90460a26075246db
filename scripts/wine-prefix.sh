#!/usr/bin/env bash
# The build's Wine prefix for a test run:
#
#   wine-prefix.sh PREFIX [win64|win32]
#
# A 64-bit system by default, what nearly every user has (the 32-bit program
# then runs under WoW64); win32 makes a 32-bit one, which has no WoW64. Made
# once, and again when it is of the other kind: no display driver (tests open
# windows that nobody sees). Each run: drops what earlier runs left (fixture
# drive letters, fixture folders), then starts the prefix's server and Wine's
# own services, detached from ctest's output, so that every test program
# starts warm.
set -euo pipefail
prefix=${1:?prefix folder}
arch=${2:-win64}
# Named, never left to Wine: which kind a new prefix is depends on whether
# the machine has wine64.
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$prefix/.quorbel-ready" ] || ! grep -qx "#arch=$arch" "$prefix/system.reg" 2>/dev/null; then
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  wine reg query 'HKCU\Software\Wine\Drivers' /v Graphics </dev/null 2>/dev/null | grep -q null ||
    { echo "wine-prefix: the null display driver was not set" >&2; exit 1; }
  # Until the server ends, the registry may not be on disk.
  wineserver -w
  grep -qx "#arch=$arch" "$prefix/system.reg" ||
    { echo "wine-prefix: Wine made no $arch prefix (a 64-bit one needs wine64)" >&2; exit 1; }
  touch "$prefix/.quorbel-ready"
fi
# Fixture drives are mapped by the tests themselves; drop stale ones.
find "$prefix/dosdevices" -maxdepth 1 -type l -name '?:' ! -name 'c:' ! -name 'z:' -delete
rm -rf "$prefix"/drive_c/users/*/Temp/quorbel-* "$prefix"/drive_c/windows/system32/quorbel-* \
  "$prefix"/drive_c/windows/syswow64/quorbel-*
# Kept alive between test programs; wine-stop.sh ends it after the run, and
# should the run be cut short it still ends 30 s after the last program. A
# server already running is fine.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1

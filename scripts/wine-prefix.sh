#!/usr/bin/env bash
# The build's Wine prefix for a test run. Made once: no display driver (tests
# open windows that nobody sees). Each run: drops what earlier runs left
# (fixture drive letters, fixture folders), then starts the prefix's server
# and Wine's own services, detached from ctest's output, so that every test
# program starts warm.
set -euo pipefail
prefix=${1:?prefix folder}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$prefix/.quorbel-ready" ]; then
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
  wine reg query 'HKCU\Software\Wine\Drivers' /v Graphics </dev/null 2>/dev/null | grep -q null ||
    { echo "wine-prefix: the null display driver was not set" >&2; exit 1; }
  # Until the server ends, the registry may not be on disk.
  wineserver -w
  touch "$prefix/.quorbel-ready"
fi
# Fixture drives are mapped by the tests themselves; drop stale ones.
find "$prefix/dosdevices" -maxdepth 1 -type l -name '?:' ! -name 'c:' ! -name 'z:' -delete
rm -rf "$prefix"/drive_c/users/*/Temp/quorbel-*
# Kept alive between test programs; wine-stop.sh ends it after the run, and
# should the run be cut short it still ends 30 s after the last program. A
# server already running is fine.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1

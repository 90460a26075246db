#!/usr/bin/env bash
# Creates the build's Wine prefix once: no display driver (tests open windows
# that nobody sees), and no leftovers of earlier runs' fixture drives.
set -euo pipefail
prefix=${1:?prefix folder}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
if [ ! -f "$prefix/.quorbel-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.quorbel-ready"
fi
# Fixture drives are mapped by the tests themselves; drop stale ones.
find "$prefix/dosdevices" -maxdepth 1 -type l -name '?:' ! -name 'c:' ! -name 'z:' -delete

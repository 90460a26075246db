#!/usr/bin/env bash
# ctest's emulator for the win32 build: runs one Windows program under Wine in
# the build's own prefix (never the user's), quietly and without a display.
# The program's output goes through a file: Wine processes that the program
# starts (services, the desktop) would otherwise hold ctest's pipe open until
# they end, seconds after the program itself.
set -euo pipefail
: "${WINEPREFIX:?the build sets WINEPREFIX}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
wine "$@" </dev/null >"$out" 2>&1 || status=$?
cat "$out"
# A test program whose output stops before GoogleTest's closing summary did
# not run to its end, whatever its exit code says.
if [ $status = 0 ] && grep -q '^\[==========\] Running' "$out" && ! grep -q '^\[==========\] .* ran\.' "$out"; then
  echo "wine-run: the program's output ends before its test summary" >&2
  status=1
fi
exit $status

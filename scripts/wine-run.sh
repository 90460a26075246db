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
exit $status

#!/usr/bin/env bash
# ctest's emulator for the win32 build: runs one Windows program under Wine in
# the build's own prefix (never the user's), quietly and without a display.
set -euo pipefail
: "${WINEPREFIX:?the build sets WINEPREFIX}"
export WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"

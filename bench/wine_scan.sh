#!/usr/bin/env bash
# Quorbel.exe under Wine as a benchmark contender: bench/wine_scan.sh TREE
#
# TREE becomes drive D of a Wine prefix of the build; Quorbel.exe starts on
# Wine's null display driver, QuorbelDriver.exe picks D, presses Start, waits
# for the box that ends the scan ("Finished") and closes the program; then
# the counts shown by the dialog and the report file are printed in the
# peers' form ("# files N", "# zips N", then ext, count, total, ratio).
#
# Needs the win32 build: cmake --build --preset win32 --target Quorbel QuorbelDriver
# (QUORBEL_WIN32_BUILD: another build folder). The prefix is made on the
# first run; its server is kept for a few seconds after each run, so that
# back-to-back runs start warm, as programs on a running system do.
set -euo pipefail
tree=$(cd "${1:?usage: wine_scan.sh TREE}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUORBEL_WIN32_BUILD:-$root/build/win32}
for program in Quorbel QuorbelDriver; do
  [ -f "$build/$program.exe" ] || {
    echo "wine_scan: no $build/$program.exe (cmake --build --preset win32 --target Quorbel QuorbelDriver)" >&2
    exit 1
  }
done

# shellcheck source=bench/wine_drive.sh
. "$root/bench/wine_drive.sh"
# QUORBEL_WINE_TRACE=FILE: the server's trace of the program's requests goes
# to FILE (a server of its own for the run).
programDebug=-all programErrors=/dev/null
if [ -n "${QUORBEL_WINE_TRACE:-}" ]; then
  quiet wineserver -k || true
  quiet wineserver -w || true
  wineserver -f -p5 </dev/null >/dev/null 2>"$QUORBEL_WINE_TRACE" &
  # Every client must find this server, not start one of its own.
  server=server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")
  for _ in $(seq 200); do
    compgen -G "/tmp/.wine-$(id -u)/$server/socket" >/dev/null && break
    compgen -G "/tmp/wine-*/$server/socket" >/dev/null && break
    sleep 0.05
  done
  programDebug=+server programErrors=$QUORBEL_WINE_TRACE.program
fi
quiet wineserver -p5 || true

# (Wine traces nothing for a program whose error output is the null device.)
WINEDEBUG=$programDebug wine "$build/Quorbel.exe" </dev/null >/dev/null 2>"$programErrors" &
program=$!
values=$(wine "$build/QuorbelDriver.exe" find-main 60000 select D click 1001 wait-box 2000000000 \
  box-ok text 1002 text 1008 text 1006 click 1 wait-gone 60000 </dev/null 2>/dev/null) || {
  kill "$program" 2>/dev/null || true
  echo "wine_scan: the driver failed: $values" >&2
  exit 1
}
wait "$program" || true
get() { printf '%s\n' "$values" | tr -d '\r' | sed -n "s/^$1=//p"; }
report=$(winepath -u "$(get text.1002 | sed 's/\\\\/\\/g')" 2>/dev/null)

python3 - "$report" "$(get text.1008)" "$(get text.1006)" <<'PY'
import html, re, sys
report, files, zips = sys.argv[1:4]
# The counts stay blank until the walk meets a file.
print(f"# files {files or 0}\n# zips {zips or 0}")
with open(report, encoding="cp1252", errors="replace", newline="") as f:
    text = f.read()
# A key's "<" is escaped, so no cell holds one.
row = re.compile(r"<tr><td>([^<]*)</td><td>([0-9.]+)%</td><td>(\d+)</td><td>(\d+)</td></tr>\r\n")
rows = [(html.unescape(m[1]), int(m[3]), int(m[4]), float(m[2])) for m in row.finditer(text)]
for ext, count, total, ratio in sorted(rows, key=lambda r: r[0].encode("utf-8")):
    print(f"{ext}\t{count}\t{total}\t{ratio:.6f}")
PY

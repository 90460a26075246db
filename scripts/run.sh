#!/usr/bin/env bash
# Builds Quorbel.exe and starts it under Wine, with a folder of this machine as
# drive D (default: your home folder):
#
#   bash scripts/run.sh [folder]
#
# With a display ($DISPLAY set) the program opens for you to use. Without one,
# it runs on a virtual display: drive D is selected, Start pressed, and once
# the scan has ended ("Finished") the script prints where the report and a
# screenshot of the window are. The program's language follows the locale
# (LC_ALL=ko_KR.UTF-8 for Korean, en_GB.UTF-8 for English); under any other
# locale (German, C, none ...) it runs in English, and the script says so.
# QUORBEL_JOBS sets the build's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
folder=$(cd "${1:-$HOME}" && pwd)

bash scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "${QUORBEL_JOBS:-$(nproc)}" --target Quorbel QuorbelDriver

# Wine takes the program's language from the locale's messages category and
# the code page from the locale; the program has Korean and English texts.
locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
case $locale in
  ko | ko_* | ko.* | en | en_* | en.*) ;;
  *)
    echo "run: the locale (${locale:-none}) is neither Korean nor English: running the program in English (LC_ALL=en_GB.UTF-8)" >&2
    export LC_ALL=en_GB.UTF-8
    ;;
esac

build=$root/build/win32
# A prefix of its own: the test prefix has no display driver.
prefix=$build/wineprefix-run
# Wine's theming hook asks the server for a window property at every
# WM_CTLCOLORSTATIC, a third of the round trips per file of a scan; the
# dialogs look the same without it. QUORBEL_WINE_THEMING=on keeps it.
overrides='mscoree,mshtml='
[ "${QUORBEL_WINE_THEMING:-off}" = on ] || overrides="$overrides;uxtheme="
# A 64-bit system, as nearly every user's Windows is, named so that Wine's
# default (which depends on whether wine64 is installed) does not decide.
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=$overrides
out=$build/run
mkdir -p "$out"
quiet() { "$@" </dev/null >/dev/null 2>&1; }

xvfb=
cleanup() {
  quiet wineserver -k || true
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
}
headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  n=90
  while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
fi
trap cleanup EXIT

if [ ! -f "$prefix/.quorbel-run-ready" ] || ! grep -qx "#arch=$WINEARCH" "$prefix/system.reg" 2>/dev/null; then
  echo "run: making the Wine prefix (once) ..." >&2
  quiet wineserver -k || true
  rm -rf "$prefix"
  mkdir -p "$prefix"
  quiet wineboot -i || true
  cp /usr/share/wine/fonts/{marlett,tahoma,tahomabd}.ttf "$prefix/drive_c/windows/Fonts/"
  # The dialogs ask for fonts that this system does not have: Gulim in Korean,
  # and in English a face "??" that names none, so Wine would pick one.
  fonts='HKCU\Software\Wine\Fonts\Replacements'
  quiet wine reg add "$fonts" /v '굴림' /d NanumGothic /f
  quiet wine reg add "$fonts" /v Gulim /d NanumGothic /f
  quiet wine reg add "$fonts" /v '??' /d Tahoma /f
  quiet wineserver -w
  touch "$prefix/.quorbel-run-ready"
fi
# Captions and menus: Wine's face for them (Tahoma) has no Hangul, and the
# About box's caption is Korean in every language; under a Korean locale Wine
# itself picks a Korean face. The message font stays: an English dialog, whose
# face names no font, is drawn in it.
if [ ! -f "$prefix/.quorbel-run-fonts" ]; then
  logfont() { # weight: a LOGFONTW of 8 points, DEFAULT_CHARSET, in NanumGothic, as hex
    python3 -c 'import struct, sys
face = "NanumGothic".encode("utf-16-le").ljust(64, b"\0")
print((struct.pack("<5i8B", -11, 0, 0, 0, int(sys.argv[1]), 0, 0, 0, 1, 0, 0, 0, 0x22) + face).hex())' "$1"
  }
  metrics='HKCU\Control Panel\Desktop\WindowMetrics'
  for font in CaptionFont:700 SmCaptionFont:400 MenuFont:400 StatusFont:400; do
    quiet wine reg add "$metrics" /v "${font%:*}" /t REG_BINARY /d "$(logfont "${font#*:}")" /f
  done
  quiet wineserver -w
  touch "$prefix/.quorbel-run-fonts"
fi
ln -sfn "$folder" "$prefix/dosdevices/d:"
echo "run: drive D is $folder" >&2

# Without a window manager Wine draws the window frame itself, on a desktop
# of its own; on your display the frame is your window manager's.
quiet wineserver -k || true
if [ $headless = 1 ]; then
  quiet wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
  quiet wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x450 /f
else
  quiet wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f || true
fi
quiet wineserver -k || true

if [ $headless = 0 ]; then
  quiet wine "$build/Quorbel.exe"
  exit 0
fi

wine "$build/Quorbel.exe" </dev/null >/dev/null 2>&1 &
program=$!
drive() { wine "$build/QuorbelDriver.exe" "$@" </dev/null 2>/dev/null; }
# The scan may take long on a big folder: no limit on the wait for its end.
values=$(drive find-main 120000 select D click 1001 wait-box 2000000000 box-ok sleep 1000 rect \
  text 1002 text 1007 text 1005 text 1006 text 1008) || { echo "run: $values" >&2; exit 1; }
get() { printf '%s\n' "$values" | sed -n "s/^$1=//p"; }
shot=$out/screenshot.png
import -window root -crop "$(get rect)" +repage "$shot"
drive find-main 5000 click 1 wait-gone 20000 >/dev/null || true
wait $program 2>/dev/null || true
report=$(realpath -m "$(winepath -u "$(get text.1002 | sed 's/\\\\/\\/g')" 2>/dev/null)")
echo "Scanned D: $(get text.1008) files, $(get text.1006) .zip files (last: $(get text.1005))"
echo "Report:     $report"
echo "Screenshot: $shot"

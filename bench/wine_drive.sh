# Sourced by wine_scan.sh and wine_walk.sh: the benchmark's Wine prefix of the
# win32 build (made on the first run), with $tree mapped as its drive D. Both
# programs run in this one prefix, so they share its server and its drive.
# Sets WINEPREFIX and the rest of Wine's environment; needs $tree and $build.

# Wine's theming hook asks the server for a window property at every
# WM_CTLCOLORSTATIC, a third of the round trips per file; the dialogs look the
# same without it. QUORBEL_WINE_THEMING=on keeps it, for a comparison.
overrides='mscoree,mshtml='
[ "${QUORBEL_WINE_THEMING:-off}" = on ] || overrides="$overrides;uxtheme="
# A 64-bit system by default, as users have; QUORBEL_WINEARCH=win32 measures
# on a 32-bit one (no WoW64), in a prefix of its own.
arch=${QUORBEL_WINEARCH:-win64}
prefix=$build/wineprefix-bench
[ "$arch" = win64 ] || prefix=$prefix-$arch
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES=$overrides
# English texts and code page 1252 for the report (the tree's names are ASCII).
export LC_ALL=en_GB.UTF-8
quiet() { "$@" </dev/null >/dev/null 2>&1; }
if [ ! -f "$WINEPREFIX/.quorbel-bench-ready" ] || ! grep -qx "#arch=$arch" "$WINEPREFIX/system.reg" 2>/dev/null; then
  quiet wineserver -k || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  quiet wineboot -i || true
  # No display: the dialog and its box are worked by messages alone.
  quiet wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
  quiet wineserver -w
  touch "$WINEPREFIX/.quorbel-bench-ready"
fi
ln -sfn "$tree" "$WINEPREFIX/dosdevices/d:"

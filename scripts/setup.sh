#!/usr/bin/env bash
# Installs everything both builds, their tests and the benchmark need, from
# Debian's packages. Safe to run again: it only does what is still missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$here/build/deps"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  g++ cmake make ninja-build pkg-config python3
  zlib1g-dev libminizip-dev libgtest-dev
  g++-mingw-w64-i686 libz-mingw-w64-dev binutils-mingw-w64-i686
  wine wine32:i386 libwine:i386  # libwine: the code-page tables the host build converts with
  wine64  # 64-bit prefixes: the 32-bit program under WoW64, as on nearly every user's Windows
  xvfb xdotool x11-utils imagemagick fonts-nanum locales
  fonts-wine  # Wine's own: the frame's buttons (Marlett), Tahoma for dialogs
  zip unzip 7zip
  clang-14 libclang-rt-14-dev clang-format
  dpkg-dev strace time hyperfine
  fuse3 python3-fusepy  # FUSE drives: the engine's failing one, the benchmark's slow one (run by /usr/bin/python3)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

need_src=0
[ -f "$deps/minizip/unzip.c" ] || need_src=1

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  # apt's source download needs a deb-src entry beside the binary one.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && \
     ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        as_root tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
  fi
  as_root apt-get update -qq
fi

if [ ${#missing[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine reads the system code page and UI language from the locale.
want_locales=(ko_KR.UTF-8 en_GB.UTF-8 en_US.UTF-8 de_DE.UTF-8)
gen=0
for l in "${want_locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then
    as_root sed -i "s/^# *\\($l UTF-8\\)/\\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    gen=1
  fi
done
[ $gen = 1 ] && as_root locale-gen >/dev/null

# minizip's reader for the Windows build, from Debian's own zlib source package.
if [ $need_src = 1 ]; then
  work="$deps/zlib-src"
  rm -rf "$work" && mkdir -p "$work"
  # Newest first; a mirror may lack the sources of one version (security pool).
  fetched=0
  for v in $(apt-cache showsrc zlib | awk '/^Version:/ {print $2}' | sort -rVu); do
    if (cd "$work" && apt-get source --download-only -qq "zlib=$v" >/dev/null 2>&1); then fetched=1; break; fi
    rm -f "$work"/zlib_*
  done
  [ $fetched = 1 ] || { echo "setup: could not fetch zlib's source package" >&2; exit 1; }
  dsc=$(ls "$work"/zlib_*.dsc | head -n 1)
  (cd "$work" && dpkg-source -x --no-check "$dsc" tree >/dev/null)
  mkdir -p "$deps/minizip"
  cp "$work"/tree/contrib/minizip/{unzip.c,unzip.h,ioapi.c,ioapi.h,crypt.h} "$deps/minizip/"
fi
echo "setup: ready"

#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test of both.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
jobs=$(nproc)
status=0
for preset in host win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in host win32; do
  echo "== tests: $preset"
  ctest --preset "$preset" || status=1
done
exit $status

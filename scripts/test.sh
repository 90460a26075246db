#!/usr/bin/env bash
# Installs what is missing, builds both targets, fuzzes the archive reader and
# the archive analysis for a minute between them and runs every test of both
# builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in host win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== fuzzing the archive reader and the analysis (${QUORBEL_FUZZ_SECONDS:-60} s)"
fuzz=0
bash scripts/fuzz.sh "${QUORBEL_FUZZ_SECONDS:-60}" >build/fuzz.log 2>&1 || fuzz=1
grep -E "^(== |Done )" build/fuzz.log || true
[ $fuzz = 0 ] || tail -n 5 build/fuzz.log
[ $fuzz = 0 ] || echo "fuzzing found a fault: see build/fuzz.log and build/fuzz/artifacts" >&2

status=$fuzz
for preset in host win32; do
  echo "== tests: $preset"
  ctest --preset "$preset" || status=1
done
exit $status

#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ sources, builds both
# targets with warnings as errors, runs every test of both builds while the
# archive reader and the archive analysis are fuzzed for a minute beside
# them, and checks the release package.
#
# The strict builds have folders of their own (presets host-strict and
# win32-strict: build/host-strict, build/win32-strict), so that -Werror never
# reaches the ordinary builds in build/host and build/win32. QUORBEL_JOBS
# sets the build's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh

echo "== layout of the C++ sources"
layout=0
bash scripts/format.sh --check || layout=1
[ $layout = 0 ] || echo "sources not laid out as .clang-format says: run bash scripts/format.sh" >&2

jobs=${QUORBEL_JOBS:-$(nproc)}
# Warnings are errors here, on our own code only.
for preset in host-strict win32-strict; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# The fuzzers run for a fixed time on one core, so where there are cores to
# spare they go beside the tests; on a small machine they go first, and the
# Wine tests, whose fixture drives are timed, keep the cores to themselves.
fuzz=0
if [ "$jobs" -ge 4 ]; then
  echo "== fuzzing the archive reader and the analysis (${QUORBEL_FUZZ_SECONDS:-60} s, beside the tests)"
  bash scripts/fuzz.sh "${QUORBEL_FUZZ_SECONDS:-60}" >build/fuzz.log 2>&1 &
  fuzzing=$!
else
  echo "== fuzzing the archive reader and the analysis (${QUORBEL_FUZZ_SECONDS:-60} s)"
  bash scripts/fuzz.sh "${QUORBEL_FUZZ_SECONDS:-60}" >build/fuzz.log 2>&1 || fuzz=1
  fuzzing=
fi

status=$layout
for preset in host-strict win32-strict; do
  echo "== tests: $preset"
  if [ "$preset" = win32-strict ] && [ "$jobs" -lt 4 ]; then
    # On a small machine the test programs, whose fixture drives are timed,
    # have the cores to themselves; then the end-to-end runs and the walk of
    # the deepest tree, which keeps a Wine server busy for minutes, go side by
    # side.
    long='^(e2e[.].*|engine_tests[.]deep_tree)$'
    ctest --preset "$preset" -E "$long" || status=1
    ctest --preset "$preset" -R "$long" || status=1
  else
    ctest --preset "$preset" || status=1
  fi
done

if [ -n "$fuzzing" ]; then wait $fuzzing || fuzz=1; fi
echo "== fuzzing"
grep -E "^(== |Done )" build/fuzz.log || true
[ $fuzz = 0 ] || tail -n 5 build/fuzz.log
[ $fuzz = 0 ] || echo "fuzzing found a fault: see build/fuzz.log and build/fuzz/artifacts" >&2
status=$((status | fuzz))
# The release package: reproducible, complete, and its program scans.
echo "== package"
python3 tests/package/check_package.py --preset win32-strict || status=1
exit $status

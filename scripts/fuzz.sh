#!/usr/bin/env bash
# Fuzzes the archive reader with libFuzzer: scripts/fuzz.sh [seconds] (60 by
# default). A build of its own in build/fuzz with clang-14, the whole project
# (minizip included) instrumented under ASan and UBSan; a seed corpus of small
# archives made by zip, 7zz and Python's zipfile. Fails on any crash, leak,
# hang (10 s per input) or memory use above 2 GiB.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DQUORBEL_TARGET=host -DQUORBEL_SANITIZE=ON -DQUORBEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE= \
  -DCMAKE_C_FLAGS="-O1 -g -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target archive_fuzzer

seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds/tree/sub" "$build/corpus" "$build/artifacts"
printf 'hello\n' >"$seeds/tree/a.txt"
printf 'compress me %.0s' {1..200} >"$seeds/tree/sub/b.txt"
: >"$seeds/tree/sub/empty"
(
  cd "$seeds/tree"
  zip -q -r -X ../infozip.zip .
  zip -q -r -X -0 ../infozip-stored.zip .
  zip -q -r -X -fz ../infozip-zip64.zip .
  7zz a -tzip -bd ../7zip.zip a.txt sub >/dev/null
)
python3 - "$seeds" <<'PY'
import sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out + "/python.zip", "w") as z:
    z.writestr("dir/", b"")
    z.writestr("C:\\..\\up/../name.txt", b"stored " * 20)
    z.writestr("한글.txt", b"deflated " * 50, compress_type=zipfile.ZIP_DEFLATED)
    with z.open("z64.bin", "w", force_zip64=True) as f:
        f.write(b"zip64 " * 30)
    z.comment = b"a comment"
data = open(out + "/python.zip", "rb").read()
open(out + "/sfx.zip", "wb").write(b"MZ" + b"\x90" * 300 + data)
PY
rm -rf "$seeds/tree"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tests/fuzz/archive_fuzzer" "$build/corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1

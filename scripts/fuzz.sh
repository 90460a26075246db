#!/usr/bin/env bash
# Fuzzes with libFuzzer: scripts/fuzz.sh [seconds] (60 by default), half of
# them the archive reader alone, half the archive analysis with the report
# written after it. A build of its own in build/fuzz with clang-14, the whole
# project (minizip included) instrumented under ASan and UBSan; a seed corpus
# of small archives made by zip, 7zz and Python's zipfile, and for the
# analysis some described archives of many entries. Fails on any crash, leak,
# hang (10 s per input) or memory use above 2 GiB. QUORBEL_JOBS sets the
# build's parallelism (default: the number of cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
reader_seconds=$((seconds / 2))
analysis_seconds=$((seconds - reader_seconds))
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DQUORBEL_TARGET=host -DQUORBEL_SANITIZE=ON -DQUORBEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE= \
  -DCMAKE_C_FLAGS="-O1 -g -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" -j "${QUORBEL_JOBS:-$(nproc)}" --target archive_fuzzer analysis_fuzzer

seeds=$build/seeds
rm -rf "$seeds" "$seeds-analysis" && mkdir -p "$seeds/tree/sub" "$build/corpus" "$build/corpus-analysis" "$build/artifacts"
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

# The analysis target's inputs: a first byte of 0 before an archive's bytes,
# or 1 before a description (see tests/fuzz/AnalysisFuzzer.cpp).
python3 - "$seeds" <<'PY'
import os, struct, sys
out = sys.argv[1]
os.makedirs(out + "-analysis")
for name in os.listdir(out):
    data = open(os.path.join(out, name), "rb").read()
    open(os.path.join(out + "-analysis", name), "wb").write(b"\0" + data)
# flags: bit 0 a zip64 end record, the top three bits the count's scale
# (5: the count byte times 16, 254 for 65,535; 6: times 2; any other: over 16).
def described(name, flags, count, templates):
    data = b"\1" + struct.pack("<BB", flags, count)
    for compressed, uncompressed, entry in templates:
        data += struct.pack("<II", compressed, uncompressed) + entry + b"\0"
    open(os.path.join(out + "-analysis", name), "wb").write(data)
described("few-logs", 0, 16 * 12, [(1, 3, b"logs/app.log.#")])
described("rotated-logs", 6 << 5, 160, [(1, 3, b"logs/app.log.#")])
described("markup", 0, 16 * 15, [(7, 9, b"a.&<#>&&"), (0, 5, b"dir/"), (5, 0, b"empty.txt")])
described("one-hash", 6 << 5 | 1, 64, [(2, 3, b"x.aab@#"), (2, 3, b"x.b@aa#"), (2**31, 2**32 - 1, b"BIG.TXT")])
PY

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== the archive reader ($reader_seconds s)"
"$build/tests/fuzz/archive_fuzzer" "$build/corpus" "$seeds" \
  -max_total_time="$reader_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
echo "== the archive analysis and the report ($analysis_seconds s)"
# An input's cost grows with the entries it describes: the quick ones are
# tried more often, the slow ones that reach large tables still now and then.
"$build/tests/fuzz/analysis_fuzzer" "$build/corpus-analysis" "$seeds-analysis" \
  -max_total_time="$analysis_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -entropic_scale_per_exec_time=1 \
  -artifact_prefix="$build/artifacts/analysis-" -print_final_stats=1

#!/usr/bin/env python3
"""Makes a drive of one archive of N entries, for the extension benchmark.

Kinds of entry names (all names of one N the same length or nearly):
  distinct  logs/app.log.0 ... logs/app.log.N-1: N distinct extensions, the
            names a log rotation leaves behind
  one       logs/app.0.log ...: one extension, .log
  samehash  x.aa.., x.b@..: N distinct extensions of 17 two-unit blocks,
            each "aa" or "b@"; all share the class library's string hash
            (33 * 'a' + 'a' == 33 * 'b' + '@'), so all fall in one bucket

Every entry is stored and one byte long. Past 65,535 entries the archive has
a zip64 end record, as zip writes one. A stamp beside the drive records the
options; a second run with the same options does nothing.
"""
import argparse
import json
import os
import shutil
import struct
import zlib

DATA = b"x"
CRC = zlib.crc32(DATA)


def names(kind, count):
    if kind == "distinct":
        return (f"logs/app.log.{i}" for i in range(count))
    if kind == "one":
        return (f"logs/app.{i}.log" for i in range(count))
    if kind == "samehash":
        pairs = 17
        assert count <= 1 << pairs
        return ("x." + "".join("b@" if i >> p & 1 else "aa" for p in range(pairs)) for i in range(count))
    raise SystemExit(f"make_extensions: unknown kind {kind}")


def archive(kind, count):
    local, central = [], []
    offset = 0
    for name in names(kind, count):
        raw = name.encode("ascii")
        header = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0x21, CRC, len(DATA), len(DATA), len(raw), 0)
        local.append(header + raw + DATA)
        central.append(struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0x21, CRC, len(DATA),
                                   len(DATA), len(raw), 0, 0, 0, 0, 0, offset) + raw)
        offset += len(header) + len(raw) + len(DATA)
    directory = b"".join(central)
    tail = b""
    classic_count = count
    if count > 0xFFFF:
        end64_at = offset + len(directory)
        tail += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count, len(directory), offset)
        tail += struct.pack("<IIQI", 0x07064B50, 0, end64_at, 1)
        classic_count = 0xFFFF
    tail += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, classic_count, classic_count, len(directory), offset, 0)
    return b"".join(local) + directory + tail


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="the drive's folder")
    parser.add_argument("--kind", required=True, choices=["distinct", "one", "samehash"])
    parser.add_argument("--entries", type=int, required=True)
    parser.add_argument("--name", default="entries.zip", help="the archive's file name")
    args = parser.parse_args()
    stamp = args.out + ".stamp"
    options = json.dumps({"kind": args.kind, "entries": args.entries, "name": args.name, "version": 1})
    if os.path.isdir(args.out) and os.path.exists(stamp) and open(stamp).read() == options:
        return
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    with open(os.path.join(args.out, args.name), "wb") as f:
        f.write(archive(args.kind, args.entries))
    with open(stamp, "w") as f:
        f.write(options)


if __name__ == "__main__":
    main()

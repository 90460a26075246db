#!/usr/bin/env python3
"""Archives made by real tools, for the archive reader's tests.

Usage: make_tool_fixtures.py OUTDIR

Writes into OUTDIR archives made by Info-ZIP's zip, 7-Zip (7zz) and Python's
zipfile, and manifest.tsv: one line per entry, as Python's zipfile reads the
central directory (archive, index, name, compressed size, uncompressed size).
The tests compare the reader's answers with it. Runs on the build machine;
the Windows build's tests read the same folder through Wine's drive Z:.
"""
import os
import random
import shutil
import subprocess
import sys
import zipfile

MANY_ENTRIES = 70000  # more than the 65,535 of a classic end record


def make_tree(root):
    os.makedirs(os.path.join(root, "docs", "empty-folder"))
    with open(os.path.join(root, "readme.txt"), "w") as f:
        f.write("Quorbel measures how well files compress inside zip archives.\n" * 200)
    rng = random.Random(20240229)
    with open(os.path.join(root, "docs", "noise.bin"), "wb") as f:
        f.write(bytes(rng.getrandbits(8) for _ in range(70000)))
    open(os.path.join(root, "docs", "empty.dat"), "wb").close()
    with open(os.path.join(root, "docs", "보고서.html"), "w", encoding="utf-8") as f:
        f.write("<p>압축률</p>\n" * 50)
    with open(os.path.join(root, "a.b.c.tar.gz"), "wb") as f:
        f.write(b"\x1f\x8b" + b"\0" * 4000)


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def make_archives(out, tree):
    # Info-ZIP: deflated, stored, and with zip64 fields forced.
    run(["zip", "-q", "-r", "-X", os.path.join(out, "infozip.zip"), "."], tree)
    run(["zip", "-q", "-r", "-X", "-0", os.path.join(out, "infozip-stored.zip"), "."], tree)
    run(["zip", "-q", "-r", "-X", "-fz", os.path.join(out, "infozip-zip64.zip"), "."], tree)
    # 7-Zip: deflated and stored.
    names = sorted(os.listdir(tree))
    run(["7zz", "a", "-tzip", "-bd", "-mx=9", os.path.join(out, "7zip.zip")] + names, tree)
    run(["7zz", "a", "-tzip", "-bd", "-mx=0", os.path.join(out, "7zip-stored.zip")] + names, tree)

    # Python: the same tree stored, folders included, in a sorted walk.
    with zipfile.ZipFile(os.path.join(out, "python-stored.zip"), "w", zipfile.ZIP_STORED) as z:
        for folder, dirs, files in os.walk(tree):
            dirs.sort()
            for name in sorted(dirs) + sorted(files):
                path = os.path.join(folder, name)
                z.write(path, os.path.relpath(path, tree))
    # Python: a mix of methods, a folder entry, and UTF-8 flagged names.
    with zipfile.ZipFile(os.path.join(out, "python.zip"), "w") as z:
        z.writestr("folder/", b"")
        z.writestr(zipfile.ZipInfo("folder/stored.txt"), b"stored " * 300)
        z.writestr("folder/deflated.txt", b"deflated " * 300, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("한국어/이름.txt", "내용".encode("utf-8") * 100, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("empty", b"")
    # Python: zip64 fields in every header, and a zip64 end record.
    with zipfile.ZipFile(os.path.join(out, "python-zip64.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        for i in range(3):
            with z.open("big%d.txt" % i, "w", force_zip64=True) as f:
                f.write(b"zip64 " * (1000 * (i + 1)))
    # Python: more entries than a classic end record can count.
    with zipfile.ZipFile(os.path.join(out, "python-many.zip"), "w") as z:
        for i in range(MANY_ENTRIES):
            z.writestr("many/%05d.txt" % i, b"x" * (i % 3))


def stored_name(info):
    # zipfile decodes names without the UTF-8 flag as CP437; the reader takes
    # every name as UTF-8.
    if info.flag_bits & 0x800:
        return info.filename
    return info.filename.encode("cp437").decode("utf-8", "replace")


def write_manifest(out):
    lines = []
    for archive in sorted(f for f in os.listdir(out) if f.endswith(".zip")):
        with zipfile.ZipFile(os.path.join(out, archive)) as z:
            for index, info in enumerate(z.infolist()):
                lines.append("%s\t%d\t%s\t%d\t%d\n" % (archive, index, stored_name(info),
                                                       info.compress_size, info.file_size))
    with open(os.path.join(out, "manifest.tsv.tmp"), "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    os.replace(os.path.join(out, "manifest.tsv.tmp"), os.path.join(out, "manifest.tsv"))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    tree = os.path.join(out, "tree")
    make_tree(tree)
    make_archives(out, tree)
    shutil.rmtree(tree)
    write_manifest(out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The scan's table, made with os.walk and zipfile: the Python peer.

Usage: zipfile_survey.py TREE

Reads only each archive's central directory (ZipFile.infolist()). Prints
"# files N", "# zips N", then one line per extension,
"ext<TAB>count<TAB>total uncompressed<TAB>mean ratio in percent (%.6f)",
sorted by the extension's bytes.
"""
import os
import sys
import zipfile

ZIP_SUFFIXES = {a + b + c + d for a in "." for b in "zZ" for c in "iI" for d in "pP"}
LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def extension_key(name):
    # From the last dot to the end; a space or a backslash after that dot
    # means no extension. A forward slash does not end it.
    dot = name.rfind(".")
    if dot < 0:
        return ""
    ext = name[dot:]
    if " " in ext or "\\" in ext:
        return ""
    return ext.translate(LOWER)


def main(tree):
    files = zips = 0
    stats = {}
    for folder, _dirs, names in os.walk(tree):
        files += len(names)
        for name in names:
            if name[-4:] not in ZIP_SUFFIXES:
                continue
            zips += 1
            try:
                with zipfile.ZipFile(os.path.join(folder, name)) as zf:
                    infos = zf.infolist()
            except (OSError, zipfile.BadZipFile, ValueError, EOFError):
                continue  # not readable as an archive: passed over
            for info in infos:
                c, u = info.compress_size, info.file_size
                if c and u:
                    s = stats.get(ext := extension_key(info.filename))
                    if s is None:
                        stats[ext] = [1, u, c / u]
                    else:
                        s[0] += 1
                        s[1] += u
                        s[2] += c / u
    out = [f"# files {files}", f"# zips {zips}"]
    for ext in sorted(stats, key=lambda k: k.encode("utf-8", "surrogateescape")):
        n, total, ratios = stats[ext]
        out.append(f"{ext}\t{n}\t{total}\t{100.0 * ratios / n:.6f}")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    main(sys.argv[1])

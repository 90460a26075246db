#!/usr/bin/env python3
"""Makes a folder tree that looks like a real drive, for the scan benchmark.

The tree is a pure function of the options: every folder, file and archive
comes from a seeded generator (each archive from its own seed, so archives
can be written by several processes in any order). A stamp beside the tree
records the options and the generator's own hash; a second run with the
same options does nothing.

Beside the tree, OUT.expected.tsv holds the table a correct scan must give,
worked out from the names and sizes the generator wrote (not by reading the
archives back), in the form every contender prints.
"""
import argparse
import hashlib
import json
import math
import multiprocessing
import os
import random
import subprocess
import sys
import time
import zipfile


PRESETS = {
    "default": dict(files=100_000, folders=5_000, archives=1_000, entries=200_000),
    "million": dict(files=1_000_000, folders=50_000, archives=10_000, entries=2_000_000),
}

# Archives above this need ZIP64 records; the scan's reader is not meant to
# be measured on those, so the big archives stay below it.
MAX_ENTRIES_PER_ARCHIVE = 50_000
# The scan keeps 32-bit totals; the tree keeps every extension's total below.
TOTAL_LIMIT = 2**31 - 1

WORDS = (
    "report notes budget photo scan invoice letter draft backup setup readme "
    "install config data image music video project source build test release "
    "index main util common core widget server client player driver update "
    "patch manual guide chapter table chart figure sample export import log "
    "cache temp archive old new final copy summary minutes agenda plan design "
    "model texture sound level map font icon theme style script module"
).split()

FOLDER_WORDS = (
    "Documents Pictures Music Videos Downloads Desktop Projects src lib bin "
    "include res assets data docs backup old tmp cache build tools games "
    "photos 2017 2018 2019 2020 2021 work home misc archive drivers fonts "
    "Program_Files Windows system32 users public shared release debug test "
    "vendor third_party node_modules site www images sounds levels maps"
).split()
# A few folder names of the kind real drives have: spaces, dots, a folder
# whose name ends in .zip (walked into, never analysed).
ODD_FOLDER_NAMES = ["My Documents", "New Folder", "v1.2", "lib-2.0.1", "old.zip",
                    "Backup.ZIP", "Program Files", "x86 (old)"]

# Extension, payload kind, share of stored entries. Kinds: text (deflates
# well), binary (mixed), sparse (mostly zeros), random (does not deflate).
EXTENSIONS = [
    (".txt", "text", .05), (".c", "text", 0), (".h", "text", 0), (".cpp", "text", 0),
    (".py", "text", 0), (".js", "text", 0), (".html", "text", .05), (".css", "text", 0),
    (".xml", "text", 0), (".json", "text", 0), (".md", "text", 0), (".csv", "text", 0),
    (".log", "text", .1), (".ini", "text", 0), (".java", "text", 0), (".sql", "text", 0),
    (".svg", "text", 0), (".bat", "text", 0), (".rtf", "text", 0), (".po", "text", 0),
    (".exe", "binary", .1), (".dll", "binary", .1), (".obj", "binary", 0),
    (".class", "binary", 0), (".pdf", "binary", .2), (".ttf", "binary", 0),
    (".doc", "binary", 0), (".xls", "binary", 0), (".bin", "binary", .3),
    (".dat", "binary", .2), (".bmp", "sparse", 0), (".wav", "sparse", .1),
    (".psd", "sparse", 0), (".jpg", "random", .6), (".png", "random", .6),
    (".gif", "random", .5), (".mp3", "random", .7), (".gz", "random", .8),
    (".7z", "random", .9), (".docx", "random", .5), (".ogg", "random", .7),
    (".jar", "random", .4), (".zip", "random", .9),
]
# Zipf-like popularity: the first extensions are the common ones.
EXT_WEIGHTS = [1.0 / (i + 1) ** 0.8 for i in range(len(EXTENSIONS))]
SIZE_MEDIAN = {"text": 500, "binary": 1200, "sparse": 2000, "random": 800}
SIZE_CAP = 32 * 1024
# --tiny: archives of at most this many entries of at most TINY_CAP bytes,
# a few KiB each, so that any sensible read window holds a whole archive.
TINY_CAP = 100
TINY_ENTRIES = 16

# Names that exercise the extension rule; each goes under its own folder in
# the archive (a folder name without a dot, so the name's own rule holds).
SPECIAL_NAMES = [
    "docs/Readme.TXT", "photo.final.JPG", "backup.tar.gz", "Makefile", ".profile",
    "name.", "my file.txt", "notes.old copy", "src.old/main", "src.old\\main",
    "A.ZIP", "b.Zip", "lib-1.2/README", "Data.Old/Index.HTM", "trailing.dot.",
]

# Plain files named .zip would be broken archives; the few are made on purpose.
DISK_EXTENSIONS = [e for e, _, _ in EXTENSIONS if e != ".zip"] + [
    ".docx", ".xlsx", ".lnk", ".tmp", ".ico", ".mp4", ".avi", ".iso", ".msi",
    ".zipx", ".zip.bak", ".Zip_", ""]
DISK_EXT_WEIGHTS = [1.0 / (i + 1) ** 0.5 for i in range(len(DISK_EXTENSIONS))]

POOL_SIZE = 1 << 20
_pools = None


def make_pools():
    """Payload buffers, sliced for every entry and file: no per-entry bytes
    are generated."""
    rng = random.Random("quorbel-bench-pools")
    words = WORDS + ["the", "and", "of", "to", "in", "is", "{", "}", ";", "=", "\n"]
    text = " ".join(rng.choice(words) for _ in range(POOL_SIZE // 4)).encode()
    rand = rng.randbytes(POOL_SIZE + SIZE_CAP)
    parts = []
    while sum(map(len, parts)) < POOL_SIZE + SIZE_CAP:
        n = rng.randint(16, 512)
        off = rng.randrange(POOL_SIZE)
        parts.append(rand[off:off + n] if rng.random() < 0.5 else text[off:off + n])
    binary = b"".join(parts)
    sparse = bytearray(POOL_SIZE + SIZE_CAP)
    for pos in range(0, len(sparse), 97):
        sparse[pos] = rng.randrange(256)
    return {"text": text, "binary": binary, "sparse": bytes(sparse), "random": rand}


def pools():
    global _pools
    if _pools is None:
        _pools = make_pools()
    return _pools


def payload(rng, kind, cap):
    size = int(SIZE_MEDIAN[kind] * math.exp(rng.gauss(0, 1.1)))
    size = max(1, min(size, cap))
    buf = pools()[kind]
    off = rng.randrange(len(buf) - size)
    return buf[off:off + size]


def extension_key(name):
    """The extension as the scan files it: from the last dot to the end,
    unless a space or backslash follows that dot; ASCII capitals lowered."""
    pos = -1
    for i, ch in enumerate(name):
        if ch == ".":
            pos = i
        elif ch == " " or ch == "\\":
            pos = -1
    if pos < 0:
        return ""
    ext = name[pos:]
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in ext)


def varied_case(rng, ext):
    r = rng.random()
    if r < 0.06:
        return ext.upper()
    if r < 0.08 and len(ext) > 1:
        return ext[:2].upper() + ext[2:]
    return ext


def write_archive(job):
    """Writes one archive; gives back its index and its part of the table."""
    index, path, nentries, kind, seed, tiny = job
    rng = random.Random(f"{seed}/zip/{index}")
    stats = {}
    if kind == "broken":
        with open(path, "wb") as f:
            f.write(b"not an archive, only named like one\n" * rng.randint(1, 40))
        return index, stats
    cap = TINY_CAP if tiny else SIZE_CAP
    date = (2000 + rng.randrange(24), 1 + rng.randrange(12), 1 + rng.randrange(28),
            rng.randrange(24), rng.randrange(60), 2 * rng.randrange(30))
    with zipfile.ZipFile(path, "w") as zf:
        if kind == "empty" or nentries == 0:
            return index, stats
        ndirs = 1 + min(int(rng.expovariate(1 / 3)), 40, nentries // 4)
        dirs = [""]
        for _ in range(ndirs):
            parent = rng.choice(dirs)
            if parent.count("/") >= 4:
                parent = ""
            name = rng.choice(FOLDER_WORDS)
            if rng.random() < 0.003:  # a dot in a folder name: compound extensions
                name += "." + rng.choice(["old", "v2", "1"])
            dirs.append(f"{parent}{name}{len(dirs)}/")
        names = []
        if rng.random() < 0.15:  # some archives list their folders too
            names += [(d, None) for d in dirs[1:]]
        if rng.random() < 0.05:
            names += [(f"cases{i}/{s}", None) for i, s in enumerate(SPECIAL_NAMES)]
        names = names[:nentries]
        for i in range(nentries - len(names)):
            e = rng.choices(range(len(EXTENSIONS)), EXT_WEIGHTS)[0]
            r = rng.random()
            if r < 0.03:
                ext = ""
            else:
                ext = varied_case(rng, EXTENSIONS[e][0])
            names.append((f"{rng.choice(dirs)}{rng.choice(WORDS)}_{i}{ext}", e))
        for name, e in names:
            info = zipfile.ZipInfo(name, date)
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                zf.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            if e is None:
                e = rng.randrange(len(EXTENSIONS))
            _, pkind, stored = EXTENSIONS[e]
            data = b"" if rng.random() < 0.01 else payload(rng, pkind, cap)
            info.compress_type = zipfile.ZIP_STORED if rng.random() < stored else zipfile.ZIP_DEFLATED
            zf.writestr(info, data)
            c, u = info.compress_size, info.file_size
            if c and u:
                s = stats.setdefault(extension_key(name), [0, 0, 0.0])
                s[0] += 1
                s[1] += u
                s[2] += c / u
    return index, stats


def archive_sizes(rng, archives, entries, tiny):
    """Most archives small, a few with ten thousand entries or more."""
    nbig = 0 if tiny or entries < 50 * archives else max(1, archives // 200)
    big = [rng.randint(10_000, 20_000) for _ in range(nbig)]
    if sum(big) > entries * 0.4:
        big = [max(1, int(b * entries * 0.4 / sum(big))) for b in big]
    big = [min(b, MAX_ENTRIES_PER_ARCHIVE) for b in big]
    nsmall = archives - nbig
    rest = entries - sum(big)
    weights = [math.exp(rng.gauss(0, 1.3)) for _ in range(nsmall)]
    total = sum(weights) or 1.0
    small = [max(1, round(rest * w / total)) for w in weights]
    # Hit the requested total exactly: the surplus or the shortfall goes to
    # the largest small archives, none left below one entry.
    diff = rest - sum(small)
    order = sorted(range(nsmall), key=lambda i: -small[i])
    if diff > 0 and nsmall:
        small[order[0]] += diff
    for i in order:
        if diff >= 0:
            break
        take = min(small[i] - 1, -diff)
        small[i] -= take
        diff += take
    sizes = big + small
    rng.shuffle(sizes)
    cap = TINY_ENTRIES if tiny else MAX_ENTRIES_PER_ARCHIVE
    return [min(s, cap) for s in sizes]


def unique(rng, taken, base, ext):
    name = base + ext
    while name.lower() in taken:
        name = f"{base}_{rng.randrange(10**6)}{ext}"
    taken.add(name.lower())
    return name


def add_long_folders(opts, folders, taken, homes):
    """--long-share: that share of the files moves to folders whose paths
    pass 260 characters with the drive's "D:\\" (three names of 90 under a
    folder of the tree), as package caches and build outputs have them. Drawn
    from a generator of its own, so that the rest of the tree is the one
    without the option."""
    rng = random.Random(f"{opts['seed']}/long")
    count = max(1, len(folders) // 100)
    first = len(folders)
    for _ in range(count):
        base = folders[rng.randrange(first)]
        path = base
        for _ in range(3):
            path += "".join(rng.choice("abcdefghijklmnopqrstuvwxyz_") for _ in range(90)) + "/"
        folders.append(path)
        taken.append(set())
    for i in range(len(homes)):
        if rng.random() < opts["long_share"]:
            homes[i] = first + rng.randrange(count)


def add_unreadable_folders(opts, folders, tmp):
    """--unreadable: empty folders whose names end in a dot, spread over the
    tree. Listed, but Windows (and Wine, and the host build) trims the dot
    from a name inside a path, so their listing fails as that of a folder
    that cannot be read. Nothing in them counts."""
    rng = random.Random(f"{opts['seed']}/unreadable")
    for i in range(opts.get("unreadable", 0)):
        os.mkdir(os.path.join(tmp, rng.choice(folders), f"unread{i:05d}."))


def build(out, opts):
    tmp = out + ".part"
    # rm is several times faster than shutil.rmtree on a tree this size.
    subprocess.run(["rm", "-rf", "--", out, tmp], check=True)
    start = time.monotonic()  # making the tree, not removing the old one
    rng = random.Random(f"{opts['seed']}/tree")
    nfolders, nfiles = max(1, opts["folders"]), opts["files"]
    narchives = min(opts["archives"], nfiles)
    # Folders: each hangs under an earlier one, so creation order is safe.
    # Its depth is drawn first (most folders 3 to 8 levels down, a few past
    # 15), then its parent among the folders one level up; paths stay short
    # enough that, with a drive prefix, none nears the scan's 260-character
    # limit.
    folders, taken, by_depth = [""], [set()], [[0]]
    odd = list(ODD_FOLDER_NAMES) if nfolders > 20 else []
    for i in range(1, nfolders):
        depth = min(1 + int(rng.gammavariate(3.0, 1.6)), 18, len(by_depth))
        while True:
            parent = rng.choice(by_depth[depth - 1])
            if len(folders[parent]) < 100:
                break
            depth -= 1
        base = odd.pop() if odd and rng.random() < 0.01 else rng.choice(FOLDER_WORDS)
        name = unique(rng, taken[parent], base, "")
        folders.append(f"{folders[parent]}{name}/")
        taken.append(set())
        if depth == len(by_depth):
            by_depth.append([])
        by_depth[depth].append(i)
    fweights = [math.exp(rng.gauss(0, 1.5)) for _ in folders]
    homes = rng.choices(range(len(folders)), fweights, k=nfiles)
    if opts.get("long_share"):
        add_long_folders(opts, folders, taken, homes)
    is_zip = [False] * nfiles
    for i in rng.sample(range(nfiles), narchives):
        is_zip[i] = True
    zip_kinds = ["normal"] * narchives
    if narchives >= 10:
        zip_kinds[1] = "empty"
        zip_kinds[2] = zip_kinds[3] = "broken"
    sizes = archive_sizes(rng, narchives, opts["entries"], opts["tiny"])
    sizes = [0 if k != "normal" else s for k, s in zip(zip_kinds, sizes)]
    # Entries given to the empty and broken archives go to the largest one.
    if narchives:
        lost = opts["entries"] - sum(sizes)
        j = max(range(narchives), key=lambda i: sizes[i])
        sizes[j] = min(sizes[j] + lost, TINY_ENTRIES if opts["tiny"] else MAX_ENTRIES_PER_ARCHIVE)

    os.makedirs(tmp)
    for f in folders[1:]:
        os.makedirs(os.path.join(tmp, f), exist_ok=True)
    add_unreadable_folders(opts, folders, tmp)

    jobs, plain = [], []
    zi = 0
    for i in range(nfiles):
        home = homes[i]
        if is_zip[i]:
            suffix = rng.choices([".zip", ".ZIP", ".Zip"], [80, 15, 5])[0]
            name = unique(rng, taken[home], f"{rng.choice(WORDS)}{rng.randrange(1000)}", suffix)
            jobs.append((zi, os.path.join(tmp, folders[home], name), sizes[zi],
                         zip_kinds[zi], opts["seed"], opts["tiny"]))
            zi += 1
        else:
            ext = rng.choices(DISK_EXTENSIONS, DISK_EXT_WEIGHTS)[0]
            name = unique(rng, taken[home], f"{rng.choice(WORDS)}{rng.randrange(100)}",
                          varied_case(rng, ext))
            plain.append((folders[home] + name, rng.random(), rng.random(), rng.random()))

    pools()  # built once, before the workers fork
    workers = max(1, min(os.cpu_count() or 1, opts["jobs"]))
    stats = {}
    with multiprocessing.Pool(workers) as pool:
        # Big archives first so that no worker is left with one at the end.
        order = sorted(jobs, key=lambda j: -j[2])
        pending = pool.imap_unordered(write_archive, order, chunksize=4)
        write_plain_files(tmp, plain)
        results = list(pending)
    # Summed in archive order, so the ratios' last bits do not depend on
    # which worker finished first.
    for _, part in sorted(results, key=lambda r: r[0]):
        for k, (n, t, r) in part.items():
            s = stats.setdefault(k, [0, 0, 0.0])
            s[0] += n
            s[1] += t
            s[2] += r
    os.rename(tmp, out)
    return stats, len(folders), sum(sizes), time.monotonic() - start


def write_plain_files(root, plain):
    p = pools()
    bufs = [p["text"], p["binary"], p["random"]]
    flags = os.O_WRONLY | os.O_CREAT | os.O_TRUNC
    for rel, a, b, c in plain:
        fd = os.open(os.path.join(root, rel), flags, 0o644)
        if a >= 0.05:  # one in twenty files is empty
            size = min(int(300 * math.exp(2.2 * (b - 0.5) * 2)), 16 * 1024)
            buf = bufs[int(c * 3)]
            off = int(c * 1e6) % (POOL_SIZE - size)
            os.write(fd, buf[off:off + size])
        os.close(fd)


def write_expected(path, stats, nfiles, narchives):
    lines = [f"# files {nfiles}", f"# zips {narchives}"]
    for k in sorted(stats, key=lambda s: s.encode("utf-8")):
        n, t, r = stats[k]
        lines.append(f"{k}\t{n}\t{t}\t{100.0 * r / n:.6f}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="folder to make (replaced)")
    ap.add_argument("--scale", choices=sorted(PRESETS), default="default")
    ap.add_argument("--files", type=int, help="files in all, archives included")
    ap.add_argument("--folders", type=int)
    ap.add_argument("--archives", type=int)
    ap.add_argument("--entries", type=int, help="archive entries in all")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--tiny", action="store_true",
                    help="archives of at most 16 tiny entries (each fits a read window)")
    ap.add_argument("--jobs", type=int, default=2, help="processes writing archives")
    ap.add_argument("--force", action="store_true", help="ignore the stamp")
    ap.add_argument("--unreadable", type=int, default=0,
                    help="empty folders that cannot be listed (names ending in a dot)")
    ap.add_argument("--long-share", type=float, default=0.0,
                    help="share of the files in folders whose paths pass 260 characters")
    args = ap.parse_args()

    opts = dict(PRESETS[args.scale])
    for k in opts:
        if getattr(args, k) is not None:
            opts[k] = getattr(args, k)
    # The generator's own text is part of the stamp: an edited generator
    # makes a new tree.
    with open(__file__, "rb") as f:
        version = hashlib.sha256(f.read()).hexdigest()[:16]
    opts.update(seed=str(args.seed), tiny=args.tiny, generator=version)
    if args.long_share:
        opts["long_share"] = args.long_share
    if args.unreadable:
        opts["unreadable"] = args.unreadable
    out = os.path.abspath(args.out)
    stamp = out + ".stamp"
    key = json.dumps(opts, sort_keys=True)
    if not args.force and os.path.isdir(out) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.readline().strip() == key:
                print(f"make_drive: {out} is up to date")
                return 0
    if os.path.exists(stamp):
        os.remove(stamp)
    opts["jobs"] = args.jobs
    stats, nfolders, nentries, seconds = build(out, opts)
    del opts["jobs"]
    too_big = [k for k, s in stats.items() if s[1] > TOTAL_LIMIT]
    if too_big:
        print(f"make_drive: totals past 2 GiB for {too_big}", file=sys.stderr)
    write_expected(out + ".expected.tsv", stats, opts["files"], min(opts["archives"], opts["files"]))
    summary = (f"{opts['files']} files, {nfolders} folders, {opts['archives']} archives, "
               f"{nentries} entries, {len(stats)} extensions")
    # Line 1 is compared on the next run; the others are for the report.
    with open(stamp, "w") as f:
        f.write(f"{key}\nseconds {seconds:.1f}\nsummary {summary}\n")
    print(f"make_drive: {summary} in {seconds:.1f} s -> {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

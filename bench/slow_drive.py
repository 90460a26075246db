#!/usr/bin/python3
"""A slow drive for the benchmark: a FUSE file system that answers each read
after a set delay, as a network share or a slow disk does, holding archives
of large stored entries that it makes up as they are read.

    /usr/bin/python3 bench/slow_drive.py bench --delay-ms 2 --archives 20 --entries 2000
    /usr/bin/python3 bench/slow_drive.py ok --delay-ms 2 --entries 5000 --after 3
    /usr/bin/python3 bench/slow_drive.py serve MOUNT --delay-ms 2 --archives 20 --entries 2000
    /usr/bin/python3 bench/slow_drive.py floor MOUNT

`bench` mounts such a drive under build/bench/slow-drive/ and times, on it,
the bare walk (wine_walk.sh), Quorbel.exe (wine_scan.sh, its table checked
against the drive's) and the floor below, each with the reads and bytes
the drive counted; it prints a table row per run. `ok` starts Quorbel.exe
on a drive of two archives, presses Start, and after `--after` seconds
presses OK and times how long the program takes to be gone, less the same
on a dialog that is not scanning.

`serve` mounts the drive (in the foreground) with `direct_io`, so that every
read of a program reaches it: nothing is served from the page cache. It
counts the reads and their bytes; `--control SOCKET` answers "stats" on a
Unix socket with them (JSON) and "reset" by zeroing them.

`floor` reads what the scan's checks need from every archive of a mounted
drive, exactly those bytes and one read at a time: the end record, the
central directory, and each local header with its name and extra field.
It prints the reads, the bytes and the time.

Needs Debian's python3-fusepy (module `fusepy`, with /usr/bin/python3).
"""
import argparse
import errno
import json
import os
import socket
import stat
import struct
import subprocess
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

LOCAL = struct.Struct("<IHHHHHIIIHH")
CENTRAL = struct.Struct("<IHHHHHHIIIHHHHHII")
END = struct.Struct("<IHHHHIIH")


class Archive:
    """One archive of `entries` stored entries of `entry_bytes` zero bytes,
    laid out as a zip writer lays it out; its bytes are made when read."""

    def __init__(self, entries, entry_bytes, name_format):
        self.entries = entries
        self.entry_bytes = entry_bytes
        self.names = [(name_format % i).encode() for i in range(entries)]
        width = {len(n) for n in self.names}
        assert len(width) == 1, "names of one width"
        self.name_bytes = width.pop()
        self.crc = zlib.crc32(bytes(entry_bytes))
        self.stride = LOCAL.size + self.name_bytes + entry_bytes
        self.directory_at = entries * self.stride
        records = []
        for i, name in enumerate(self.names):
            records.append(CENTRAL.pack(0x02014B50, 20, 20, 0, 0, 0, 0, self.crc, entry_bytes, entry_bytes,
                                        len(name), 0, 0, 0, 0, 0, i * self.stride) + name)
        self.directory = b"".join(records)
        self.end = END.pack(0x06054B50, 0, 0, entries, entries, len(self.directory), self.directory_at, 0)
        self.size = self.directory_at + len(self.directory) + len(self.end)
        if self.size >= 1 << 32:
            raise SystemExit("an archive past 4 GiB needs zip64: fewer or smaller entries")

    def header(self, i):
        return LOCAL.pack(0x04034B50, 20, 0, 0, 0, 0, self.crc, self.entry_bytes, self.entry_bytes,
                          self.name_bytes, 0) + self.names[i]

    def read(self, offset, size):
        end = min(offset + size, self.size)
        out = bytearray()
        at = offset
        while at < end:
            if at >= self.directory_at:
                tail = self.directory + self.end
                out += tail[at - self.directory_at:end - self.directory_at]
                break
            i, into = divmod(at, self.stride)
            header_bytes = LOCAL.size + self.name_bytes
            if into < header_bytes:
                piece = self.header(i)[into:min(header_bytes, into + end - at)]
            else:
                piece = bytes(min(self.stride - into, end - at))
            out += piece
            at += len(piece)
        return bytes(out)


def serve(args):
    import fusepy

    archive = Archive(args.entries, args.entry_kib * 1024, args.name_format)
    names = {("/archive%02d.zip" % i): archive for i in range(args.archives)}
    delay = args.delay_ms / 1000.0
    lock = threading.Lock()
    counts = {"reads": 0, "bytes": 0, "opens": 0}
    now = time.time()

    class SlowDrive(fusepy.Operations):
        def getattr(self, path, fh=None):
            if path == "/":
                return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2, "st_mtime": now, "st_ctime": now,
                        "st_atime": now}
            if path in names:
                return {"st_mode": stat.S_IFREG | 0o444, "st_nlink": 1, "st_size": names[path].size,
                        "st_mtime": now, "st_ctime": now, "st_atime": now}
            raise fusepy.FuseOSError(errno.ENOENT)

        def readdir(self, path, fh):
            return [".", ".."] + [n[1:] for n in names]

        def open(self, path, flags):
            if path not in names:
                raise fusepy.FuseOSError(errno.ENOENT)
            if flags & (os.O_WRONLY | os.O_RDWR):
                raise fusepy.FuseOSError(errno.EACCES)
            with lock:
                counts["opens"] += 1
            return 0

        def read(self, path, size, offset, fh):
            data = names[path].read(offset, size)
            time.sleep(delay)
            with lock:
                counts["reads"] += 1
                counts["bytes"] += len(data)
            return data

    if args.control:
        try:
            os.unlink(args.control)
        except FileNotFoundError:
            pass
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(args.control)
        listener.listen(4)

        def answer():
            while True:
                connection, _ = listener.accept()
                with connection:
                    request = connection.recv(64).decode().strip()
                    with lock:
                        reply = dict(counts)
                        if request == "reset":
                            for key in counts:
                                counts[key] = 0
                    connection.sendall(json.dumps(reply).encode())

        threading.Thread(target=answer, daemon=True).start()

    print(json.dumps({"archives": args.archives, "entries": args.entries, "entry_bytes": archive.entry_bytes,
                      "archive_bytes": archive.size, "delay_ms": args.delay_ms}), flush=True)
    fusepy.FUSE(SlowDrive(), args.mount, foreground=True, ro=True, direct_io=True, nothreads=False,
                allow_other=False)


def ask(control, request):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(control)
        s.sendall(request.encode())
        return json.loads(s.recv(4096).decode())


def floor(args):
    reads = 0
    read_bytes = 0
    started = time.monotonic()
    for name in sorted(os.listdir(args.mount)):
        if not name.lower().endswith(".zip"):
            continue
        path = os.path.join(args.mount, name)
        fd = os.open(path, os.O_RDONLY)
        try:
            size = os.fstat(fd).st_size
            # The end record (no comment: these archives have none).
            end = os.pread(fd, END.size, size - END.size)
            reads, read_bytes = reads + 1, read_bytes + len(end)
            _, _, _, _, count, directory_size, directory_at, _ = END.unpack(end)
            directory = os.pread(fd, directory_size, directory_at)
            reads, read_bytes = reads + 1, read_bytes + len(directory)
            at = 0
            for _ in range(count):
                record = CENTRAL.unpack_from(directory, at)
                name_bytes, extra_bytes, comment_bytes, offset = record[10], record[11], record[12], record[16]
                header = os.pread(fd, LOCAL.size + name_bytes + extra_bytes, offset)
                reads, read_bytes = reads + 1, read_bytes + len(header)
                at += CENTRAL.size + name_bytes + extra_bytes + comment_bytes
        finally:
            os.close(fd)
    print(json.dumps({"reads": reads, "bytes": read_bytes, "seconds": round(time.monotonic() - started, 3)}))


class Mounted:
    """A slow drive served by a process of its own for as long as it is used."""

    def __init__(self, args, archives, entries, entry_kib):
        work = os.path.join(ROOT, "build", "bench", "slow-drive")
        self.mount = os.path.join(work, "mnt")
        self.control = os.path.join(work, "control")
        os.makedirs(self.mount, exist_ok=True)
        subprocess.run(["fusermount", "-u", "-q", self.mount], check=False)
        self.server = subprocess.Popen(
            ["/usr/bin/python3", os.path.abspath(__file__), "serve", self.mount, "--delay-ms", str(args.delay_ms),
             "--archives", str(archives), "--entries", str(entries), "--entry-kib", str(entry_kib),
             "--control", self.control], stdout=subprocess.PIPE, text=True)
        self.shape = json.loads(self.server.stdout.readline())
        for _ in range(200):
            if os.path.ismount(self.mount):
                break
            time.sleep(0.05)
        else:
            raise SystemExit("slow_drive: the drive did not mount")

    def counts(self, reset=True):
        return ask(self.control, "reset" if reset else "stats")

    def close(self):
        subprocess.run(["fusermount", "-u", self.mount], check=False)
        self.server.wait(timeout=30)


def timed(command, env=None):
    started = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    elapsed = time.monotonic() - started
    if done.returncode != 0:
        raise SystemExit(f"slow_drive: {' '.join(command[:3])} failed: {done.stdout.strip()[-2000:]} "
                         f"{done.stderr.strip()[-2000:]}")
    return elapsed, done.stdout


def wine_env(build):
    env = dict(os.environ)
    env["QUORBEL_WIN32_BUILD"] = build
    return env


def bench(args):
    build = os.path.abspath(args.build)
    drive = Mounted(args, args.archives, args.entries, args.entry_kib)
    rows = []
    try:
        entries = args.archives * args.entries
        expected = (f"# files {args.archives}\n# zips {args.archives}\n"
                    f".jpg\t{entries}\t{entries * args.entry_kib * 1024}\t100.000000\n")
        runs = [("bare walk", [os.path.join(HERE, "wine_walk.sh"), drive.mount], None),
                ("Quorbel.exe", [os.path.join(HERE, "wine_scan.sh"), drive.mount], expected)]
        if not args.no_floor:
            runs.append(("needed bytes, one read at a time",
                         ["/usr/bin/python3", os.path.abspath(__file__), "floor", drive.mount], None))
        for name, command, table in runs:
            drive.counts()
            elapsed, out = timed(command, wine_env(build))
            counts = drive.counts()
            if table is not None and out.replace("\r", "") != table:
                raise SystemExit(f"slow_drive: {name} gave another table:\n{out}\nexpected:\n{table}")
            rows.append({"run": name, "seconds": round(elapsed, 2), "reads": counts["reads"],
                         "bytes": counts["bytes"]})
            print(json.dumps(rows[-1]), flush=True)
    finally:
        drive.close()
    print(f"\n{args.delay_ms:g} ms a read, {args.archives} archives x {args.entries} entries of "
          f"{args.entry_kib} KiB\n")
    print("| run | time | reads | bytes read |\n|---|---|---|---|")
    for row in rows:
        print(f"| {row['run']} | {row['seconds']:.2f} s | {row['reads']:,} | {row['bytes'] / 1e6:,.1f} MB |")


def ok_time(args):
    """Seconds from OK to the program's end: once mid-archive, once idle."""
    build = os.path.abspath(args.build)
    env = wine_env(build)
    # Two archives: a program that looks at its window only between files
    # takes OK at the second.
    drive = Mounted(args, 2, args.entries, args.entry_kib)
    try:
        # The prefix and its drive D, as wine_scan.sh makes them.
        setup = (f'tree={drive.mount}; build={build}; . "{HERE}/wine_drive.sh"; '
                 f'quiet wineserver -p5 || true; echo "$WINEPREFIX"')
        prefix = subprocess.run(["bash", "-c", setup], stdout=subprocess.PIPE, text=True, check=True,
                                env=env).stdout.strip()
        env.update(WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL="en_GB.UTF-8",
                   WINEDLLOVERRIDES="mscoree,mshtml=;uxtheme=")
        # No program of an earlier run is left in the prefix to be found.
        subprocess.run(["wineserver", "-k"], env=env, check=False)
        driver = os.path.join(build, "QuorbelDriver.exe")
        results = {}
        for case in ("idle", "mid-archive"):
            program = subprocess.Popen(["wine", os.path.join(build, "Quorbel.exe")], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            steps = ["find-main", "60000", "select", "D"]
            if case == "mid-archive":
                steps += ["click", "1001"]
            subprocess.run(["wine", driver] + steps, env=env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            if case == "mid-archive":
                time.sleep(args.after)
            reads_before = drive.counts(reset=False)["reads"]
            if case == "mid-archive" and reads_before >= 2 * args.entries:
                program.kill()
                raise SystemExit(f"slow_drive: the archive was read ({reads_before} reads) before OK: "
                                 "a shorter --after")
            elapsed, _ = timed(["wine", driver, "find-main", "10000", "click", "1", "wait-gone", "600000"], env)
            program.wait(timeout=600)
            results[case] = {"seconds": round(elapsed, 3), "reads before OK": reads_before}
        answer = results["mid-archive"]["seconds"] - results["idle"]["seconds"]
        print(json.dumps({"entries": args.entries, "after": args.after, "delay_ms": args.delay_ms,
                          "ok_answered_after": round(answer, 3), **results}))
    finally:
        drive.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve")
    s.add_argument("mount")
    s.add_argument("--delay-ms", type=float, default=2.0)
    s.add_argument("--archives", type=int, default=20)
    s.add_argument("--entries", type=int, default=2000)
    s.add_argument("--entry-kib", type=int, default=512)
    s.add_argument("--name-format", default="photos/IMG_%05d.JPG")
    s.add_argument("--control", help="a Unix socket that answers stats and reset")
    f = sub.add_parser("floor")
    f.add_argument("mount")
    for name in ("bench", "ok"):
        b = sub.add_parser(name)
        b.add_argument("--delay-ms", type=float, default=2.0)
        b.add_argument("--entries", type=int, default=2000)
        b.add_argument("--entry-kib", type=int, default=512)
        b.add_argument("--build", default=os.path.join(ROOT, "build", "win32"),
                       help="the win32 build folder (Quorbel.exe, QuorbelDriver.exe, BareWalk.exe)")
        if name == "bench":
            b.add_argument("--archives", type=int, default=20)
            b.add_argument("--no-floor", action="store_true")
        else:
            b.add_argument("--after", type=float, default=3.0, help="seconds after Start that OK is pressed")
    args = parser.parse_args()
    {"serve": serve, "floor": floor, "bench": bench, "ok": ok_time}[args.command](args)


if __name__ == "__main__":
    main()

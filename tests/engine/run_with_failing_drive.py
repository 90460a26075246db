#!/usr/bin/env python3
"""Runs a command with a failing drive mounted (failing_fs.py), and unmounts it.

    run_with_failing_drive.py [--fs-python PYTHON] -- command [argument...]

The command finds the mount's folder in QUORBEL_FAILING_DRIVE. The mount is
waited for by the file system's own word that it is there, never by time; it
is removed on every way out: the command's end, an error, a signal, and (by
the file system itself, which watches a pipe of this process) this process
being killed. Where FUSE cannot be used (no /dev/fuse, no fusepy, a mount
refused) it says why and exits with 77, which ctest takes as a skip.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))


def skip(reason):
    print(f"run_with_failing_drive: skipped: {reason}", file=sys.stderr)
    sys.exit(SKIP)


def fuse_usable():
    try:
        os.close(os.open("/dev/fuse", os.O_RDWR))
    except OSError as error:
        skip(f"/dev/fuse cannot be opened ({error.strerror})")
    if not shutil.which("fusermount"):
        skip("no fusermount (Debian's fuse3)")


def mounted(mount):
    # Not os.path.ismount: a mount whose file system failed or ended cannot
    # be looked at, and is still there.
    with open("/proc/self/mountinfo", encoding="utf-8", errors="replace") as table:
        return any(line.split()[4] == mount for line in table)


def unmount(mount):
    # A program that still holds a file of the drive makes a plain unmount
    # fail: the lazy one detaches it at once and ends it when they let go.
    if mounted(mount) and subprocess.run(["fusermount", "-u", mount], stderr=subprocess.DEVNULL).returncode != 0:
        subprocess.run(["fusermount", "-u", "-z", mount], check=False)
    if mounted(mount):
        print(f"run_with_failing_drive: {mount} is still mounted", file=sys.stderr)


def on_signal(number, frame):
    sys.exit(128 + number)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    # Debian's Python, which python3-fusepy installs for.
    parser.add_argument("--fs-python", default="/usr/bin/python3")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    fuse_usable()
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)

    work = tempfile.mkdtemp(prefix="quorbel-failing-")
    backing = os.path.join(work, "backing")
    mount = os.path.join(work, "drive")
    os.mkdir(backing)
    os.mkdir(mount)
    ready_read, ready_write = os.pipe()
    watch_read, watch_write = os.pipe()
    fs = None
    try:
        fs = subprocess.Popen(
            [args.fs_python, os.path.join(HERE, "failing_fs.py"), backing, mount,
             "--ready-fd", str(ready_write), "--watch-fd", str(watch_read)],
            pass_fds=(ready_write, watch_read), stdin=subprocess.DEVNULL)
        os.close(ready_write)
        os.close(watch_read)
        # The file system writes a line once the kernel has given it the
        # mount; its end closes the pipe with nothing written.
        with os.fdopen(ready_read, "rb") as ready:
            said = ready.readline()
        if said != b"ready\n":
            status = fs.wait()
            if status == SKIP:
                skip("the file system could not be mounted (see its message above)")
            print(f"run_with_failing_drive: the file system ended with {status} before it was mounted",
                  file=sys.stderr)
            return 1
        if not mounted(mount):
            print(f"run_with_failing_drive: {mount} is not a mount point", file=sys.stderr)
            return 1
        env = dict(os.environ, QUORBEL_FAILING_DRIVE=mount)
        return subprocess.run(args.command, env=env, stdin=subprocess.DEVNULL).returncode
    finally:
        unmount(mount)
        os.close(watch_write)
        if fs is not None:
            fs.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

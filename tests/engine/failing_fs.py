#!/usr/bin/python3
"""A FUSE file system over a folder that fails where the test says.

Serves BACKING at MOUNT, reads and writes passed through, with one file of its
own, /.fault, which no listing shows. Writing it plants the faults, one a line:

    <call> <path> <ERRNO> [lose-root <ERRNO>]

call is opendir (a folder's listing does not open), readdir (it opens and
then fails), open (a file's open) or read (its reads); path is the file
system's own ("/d/b.zip"). With lose-root, once the fault has struck every
call of the drive fails with that errno, as a drive pulled or a share
dropped fails, the root's included: only /.fault still answers. Writing it
again (or truncating it) replaces the faults and brings the root back.
Reading it gives "struck N", how many calls the faults have failed since.

Folders list in name order. The kernel keeps no attribute, name or data of
this file system (zero timeouts, direct_io), so every call of the program
reaches it. Requests are served on one thread.

Run by the runner (run_with_failing_drive.py), which reads a line from
--ready-fd once the mount is there, and keeps --watch-fd open for as long as
it lives: when that closes, the file system unmounts itself, so that a runner
that was killed leaves no mount behind.
"""

import argparse
import errno
import os
import stat
import subprocess
import sys
import threading

try:
    import fusepy
except ImportError as missing:  # Debian's python3-fusepy
    print(f"failing_fs: no fusepy ({missing})", file=sys.stderr)
    sys.exit(77)

CONTROL = "/.fault"
CONTROL_FH = 1 << 40
CALLS = ("opendir", "readdir", "open", "read")


# What the kernel takes as more than a failure: EINTR makes it send the
# call again, for ever; ENOSYS makes it stop asking for that kind of call.
NOT_PLANTABLE = ("EINTR", "ENOSYS")


def errno_named(name):
    value = getattr(errno, name, None)
    if name in NOT_PLANTABLE or not isinstance(value, int) or errno.errorcode.get(value) is None:
        raise ValueError(f"not an errno to plant: {name}")
    return value


class Fault:
    def __init__(self, line):
        words = line.split()
        if len(words) not in (3, 5) or words[0] not in CALLS or (len(words) == 5 and words[3] != "lose-root"):
            raise ValueError(f"not a fault: {line!r}")
        self.call, self.path = words[0], words[1]
        self.error = errno_named(words[2])
        self.lose_root = errno_named(words[4]) if len(words) == 5 else None


class FailingFs(fusepy.Operations):
    def __init__(self, backing, ready_fd):
        self.backing = os.path.realpath(backing)
        self.ready_fd = ready_fd
        self.mounted = False
        self.control_text = b""
        self.faults = []
        self.struck = 0
        self.lost = None  # the errno of every call once the root is lost

    # What the program's calls meet.

    def strike(self, call, path):
        if self.lost is not None:
            self.struck += 1
            raise fusepy.FuseOSError(self.lost)
        for fault in self.faults:
            if fault.call == call and fault.path == path:
                self.struck += 1
                if fault.lose_root is not None:
                    self.lost = fault.lose_root
                raise fusepy.FuseOSError(fault.error)

    def real(self, path):
        return self.backing + path

    def init(self, path):
        self.mounted = True
        os.write(self.ready_fd, b"ready\n")
        os.close(self.ready_fd)

    def control_status(self):
        return f"struck {self.struck}\n".encode()

    def plant(self):
        text = self.control_text.decode("utf-8", "replace")
        self.faults = [Fault(line) for line in text.splitlines() if line.strip()]
        self.struck = 0
        self.lost = None

    def getattr(self, path, fh=None):
        if path == CONTROL:
            return {"st_mode": stat.S_IFREG | 0o666, "st_nlink": 1, "st_size": len(self.control_status())}
        self.strike("getattr", path)
        info = os.lstat(self.real(path))
        return {key: getattr(info, key) for key in
                ("st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")}

    def opendir(self, path):
        self.strike("opendir", path)
        if not os.path.isdir(self.real(path)):
            raise fusepy.FuseOSError(errno.ENOTDIR)
        return 0

    def readdir(self, path, fh):
        self.strike("readdir", path)
        return [".", ".."] + sorted(os.listdir(self.real(path)))

    def open(self, path, flags):
        if path == CONTROL:
            return CONTROL_FH
        self.strike("open", path)
        return os.open(self.real(path), flags & ~(os.O_CREAT | os.O_EXCL))

    def create(self, path, mode, fi=None):
        if path == CONTROL:
            self.control_text = b""
            self.plant()
            return CONTROL_FH
        self.strike("open", path)
        return os.open(self.real(path), os.O_RDWR | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, size, offset, fh):
        if fh == CONTROL_FH:
            return self.control_status()[offset:offset + size]
        self.strike("read", path)
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        if fh == CONTROL_FH:
            text = bytearray(self.control_text)
            text[offset:offset + len(data)] = data
            self.control_text = bytes(text)
            self.plant()
            return len(data)
        self.strike("write", path)
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        if path == CONTROL:
            self.control_text = self.control_text[:length]
            self.plant()
            return
        self.strike("truncate", path)
        os.truncate(self.real(path), length)

    def release(self, path, fh):
        if fh != CONTROL_FH:
            os.close(fh)

    def mkdir(self, path, mode):
        self.strike("mkdir", path)
        os.mkdir(self.real(path), mode)

    def unlink(self, path):
        self.strike("unlink", path)
        os.unlink(self.real(path))

    def rmdir(self, path):
        self.strike("rmdir", path)
        os.rmdir(self.real(path))

    def utimens(self, path, times=None):
        if path != CONTROL:
            self.strike("utimens", path)
            os.utime(self.real(path), times)

    def chmod(self, path, mode):
        if path != CONTROL:
            self.strike("chmod", path)
            os.chmod(self.real(path), mode)

    def statfs(self, path):
        self.strike("statfs", path)
        info = os.statvfs(self.backing)
        return {key: getattr(info, key) for key in
                ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
                 "f_frsize", "f_namemax")}


def unmount_when_closed(watch_fd, mount):
    """Unmounts once the runner's end of the pipe closes, however it ended."""
    while os.read(watch_fd, 64):
        pass
    subprocess.run(["fusermount", "-u", "-z", mount], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("backing")
    parser.add_argument("mount")
    parser.add_argument("--ready-fd", type=int, required=True)
    parser.add_argument("--watch-fd", type=int, required=True)
    args = parser.parse_args()
    threading.Thread(target=unmount_when_closed, args=(args.watch_fd, args.mount), daemon=True).start()
    fs = FailingFs(args.backing, args.ready_fd)
    try:
        fusepy.FUSE(fs, args.mount, foreground=True, nothreads=True, direct_io=True, attr_timeout=0,
                    entry_timeout=0, negative_timeout=0, fsname="quorbel-failing", subtype="quorbel")
    except RuntimeError as failed:
        if not fs.mounted:
            # No mount was made: FUSE is not usable here.
            print(f"failing_fs: could not mount {args.mount}: {failed}", file=sys.stderr)
            sys.exit(77)
        raise


if __name__ == "__main__":
    main()

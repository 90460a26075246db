#!/usr/bin/env python3
"""Packs a built Quorbel.exe for Windows users (called by scripts/package.sh).

    package.py --source DIR --build DIR --out DIR

Writes OUT/Quorbel-<version>-win32.zip and OUT/SHA256SUMS. The version is
the one in the program's own version block, checked against CMake's project
version. The zip's bytes depend only on its inputs and the commit's time:
fixed entry order, times and permissions.
"""
import argparse
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

WINDRES = 'i686-w64-mingw32-windres'
# The minizip reader is compiled from the zlib source package that
# scripts/setup.sh downloads; zlib1g is that source package's installed binary.
MINIZIP_PACKAGE = 'zlib1g'
GPL3 = '/usr/share/common-licenses/GPL-3'


class Failure(Exception):
    pass


def run(argv):
    r = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise Failure('%s failed: %s' % (' '.join(argv), r.stderr.decode(errors='replace').strip()))
    return r.stdout.decode('utf-8', errors='replace')


def crlf(text):
    return text.replace('\r\n', '\n').replace('\n', '\r\n').encode('utf-8')


# -- the version ------------------------------------------------------------

def program_version(exe):
    """The version block of the built program, as "a.b.c.d"; all four of its
    version fields must agree."""
    rc = run([WINDRES, '-i', exe, '-O', 'rc'])
    found = {}
    for key in ('FILEVERSION', 'PRODUCTVERSION'):
        m = re.search(r'^\s*%s\s+(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$' % key, rc, re.M)
        if not m:
            raise Failure('%s has no %s' % (exe, key))
        found[key] = '.'.join(m.groups())
    for key in ('FileVersion', 'ProductVersion'):
        m = re.search(r'VALUE "%s", L?"([^"]*)"' % key, rc)
        if not m:
            raise Failure('%s has no %s string' % (exe, key))
        found[key] = '.'.join(p.strip() for p in m.group(1).split(','))
    if len(set(found.values())) != 1:
        raise Failure('the version block disagrees with itself: %r' % found)
    return found['FILEVERSION']


def cmake_version(source):
    with open(os.path.join(source, 'CMakeLists.txt')) as f:
        m = re.search(r'project\(\s*Quorbel\s+VERSION\s+([0-9.]+)', f.read())
    if not m:
        raise Failure('CMakeLists.txt names no project version')
    return m.group(1)


# -- the notices --------------------------------------------------------------

def linked_files(map_path):
    """Every input file the link took something from: the archives whose
    members it included, and the objects it loaded directly."""
    files = []
    section = False
    with open(map_path, errors='replace') as f:
        for line in f:
            if line.startswith('Archive member included'):
                section = True
                continue
            if section and re.match(r'^(Discarded input sections|Allocating common symbols|Memory Configuration)', line):
                section = False
            if section and line[:1] not in ('', ' ', '\n'):
                files.append(line.split('(', 1)[0].strip())
            m = re.match(r'^LOAD (\S+\.(?:o|obj|res))$', line.rstrip('\n'))
            if m:
                files.append(m.group(1))
    return files


def owning_packages(paths):
    """Path -> the Debian package that installed it, in one call of dpkg (it
    reads all its file lists each time)."""
    r = subprocess.run(['dpkg', '-S'] + sorted(paths), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    owners = {}
    for line in r.stdout.decode('utf-8', errors='replace').splitlines():
        package, _, path = line.partition(': ')
        owners.setdefault(path.strip(), package.split(':', 1)[0].split(',', 1)[0].strip())
    return owners


def package_version(package):
    return run(['dpkg-query', '-W', '-f=${Version}\n', package]).splitlines()[0].strip()


def notices(map_path, build, source):
    """The licence texts of every library the link took code from, from the
    copyright files of the Debian packages that installed it."""
    own = [os.path.realpath(build), os.path.realpath(source)]
    by_package = {}
    system = set()
    for name in linked_files(map_path):
        path = os.path.realpath(os.path.join(build, name))
        base = os.path.basename(path)
        if any(path.startswith(d + os.sep) for d in own):
            if base == 'libminizip.a':
                by_package.setdefault(MINIZIP_PACKAGE, set()).add('libminizip.a (minizip, built from the zlib source package)')
            elif not (base.startswith('libquorbel_') or base.endswith(('.obj', '.res'))):
                # Built here but not ours (GoogleTest, say): whose licence?
                raise Failure('the link used %s, a library of the build with no known licence' % path)
            continue
        system.add(path)
    owners = owning_packages(system | {GPL3})
    for path in sorted(system):
        if path not in owners:
            raise Failure('no Debian package owns %s, which the link used' % path)
        by_package.setdefault(owners[path], set()).add(os.path.basename(path))

    # Packages of one source share one copyright file: one section each.
    by_copyright = {}
    for package in sorted(by_package):
        copyright = os.path.realpath('/usr/share/doc/%s/copyright' % package)
        if not os.path.isfile(copyright):
            raise Failure('%s has no copyright file' % package)
        by_copyright.setdefault(copyright, []).append(package)

    parts = [
        'Third-party notices for Quorbel.exe\n'
        '===================================\n\n'
        'Quorbel.exe is statically linked with the libraries below, as Debian\n'
        'packages them. For each, the copyright file of the Debian package that\n'
        'provides it follows in full.\n\n'
        'GoogleTest is used only by Quorbel\'s tests and is not part of Quorbel.exe.\n',
    ]
    gcc_runtime = False
    for copyright in sorted(by_copyright, key=lambda c: by_copyright[c][0]):
        packages = by_copyright[copyright]
        heading = ', '.join('%s %s' % (p, package_version(p)) for p in packages)
        files = sorted(set().union(*(by_package[p] for p in packages)))
        with open(copyright, encoding='utf-8', errors='replace') as f:
            text = f.read()
        parts.append('\n' + '=' * 78 + '\n' + 'Debian package: %s\n' % heading +
                     'Linked from it: %s\n' % ', '.join(files) + '=' * 78 + '\n\n' + text)
        gcc_runtime = gcc_runtime or 'GCC RUNTIME LIBRARY EXCEPTION' in text
    if gcc_runtime:
        with open(GPL3, encoding='utf-8') as f:
            text = f.read()
        parts.append('\n' + '=' * 78 + '\n' +
                     'GNU General Public License, version 3 (%s, package %s)\n' % (GPL3, owners[GPL3]) +
                     'The GCC Runtime Library Exception above is an additional permission to it.\n' +
                     '=' * 78 + '\n\n' + text)
    return ''.join(parts)


# -- the zip ------------------------------------------------------------------

def source_time(source):
    """The time every entry carries: SOURCE_DATE_EPOCH, else the commit's."""
    epoch = os.environ.get('SOURCE_DATE_EPOCH')
    if not epoch:
        epoch = run(['git', '-C', source, 'log', '-1', '--format=%ct']).strip()
    # A zip time cannot be earlier than 1980.
    return time.gmtime(max(int(epoch), 315532800))[:6]


def write_zip(path, entries, stamp):
    with zipfile.ZipFile(path, 'w') as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = mode << 16
            z.writestr(info, data, compresslevel=9)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--build', required=True)
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    exe = os.path.join(args.build, 'Quorbel.exe')

    version = program_version(exe)
    declared = cmake_version(args.source)
    if version != declared:
        raise Failure('Quorbel.exe says version %s, CMakeLists.txt %s' % (version, declared))

    with open(exe, 'rb') as f:
        program = f.read()
    with open(os.path.join(args.source, 'docs', 'README.txt'), encoding='utf-8') as f:
        readme = f.read().replace('@VERSION@', version)
    with open(os.path.join(args.source, 'LICENSE'), encoding='utf-8') as f:
        licence = f.read()
    third_party = notices(os.path.join(args.build, 'Quorbel.map'), args.build, args.source)

    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if re.match(r'^Quorbel-.*-win32\.zip$', old):
            os.remove(os.path.join(args.out, old))
    name = 'Quorbel-%s-win32.zip' % version
    path = os.path.join(args.out, name)
    write_zip(path, [
        ('Quorbel.exe', program, 0o755),
        ('README.txt', crlf(readme), 0o644),
        ('LICENSE.txt', crlf(licence), 0o644),
        ('THIRD-PARTY-NOTICES.txt', crlf(third_party), 0o644),
    ], source_time(args.source))
    with open(path, 'rb') as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(os.path.join(args.out, 'SHA256SUMS'), 'w') as f:
        f.write('%s  %s\n' % (digest, name))
    print(path)


if __name__ == '__main__':
    try:
        main()
    except Failure as e:
        print('package: %s' % e, file=sys.stderr)
        sys.exit(1)

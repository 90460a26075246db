#!/usr/bin/env python3
"""Checks the release package, as scripts/test.sh runs it:

    check_package.py [--preset PRESET]

Builds the package twice, the first time in the build folder of PRESET
(win32, or win32-strict as the test command builds it: build/PRESET), the
second time from another build folder with the win32 preset, and wants the
same bytes (a link time or a build path in the program would show); unpacks
it, checks what it holds, and runs the unpacked Quorbel.exe through one
end-to-end scan under Wine. Needs that build's test programs
(QuorbelDriver.exe, ViewerRecorder.exe) in build/PRESET.
"""
import argparse
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
BUILD = os.path.join(ROOT, 'build', 'win32')  # build/PRESET: main() sets it
SECOND = os.path.join(ROOT, 'build', 'package-check')
ENTRIES = ['Quorbel.exe', 'README.txt', 'LICENSE.txt', 'THIRD-PARTY-NOTICES.txt']

# What the notices must carry: a line of each licence's copyright file.
NOTICE_TEXTS = {
    'zlib': 'Jean-loup Gailly and Mark Adler',
    'minizip': 'Gilles Vollant',
    'the MinGW-w64 run-time': 'mingw-w64-crt/',
    'winpthreads': 'mingw-w64-libraries/winpthreads/',
    'the GCC run-time library exception': 'GCC RUNTIME LIBRARY EXCEPTION',
    'the GPL version 3 that the exception extends': 'GNU GENERAL PUBLIC LICENSE\r\n                       Version 3',
    'the word on GoogleTest': 'GoogleTest is used only by Quorbel\'s tests and is not part of Quorbel.exe.',
}
# And the libraries each heading names as linked from its package.
LINKED = ['libz.a', 'libminizip.a', 'libmingw32.a', 'libmingwex.a', 'libmsvcrt.a', 'libpthread.a',
          'libstdc++.a', 'libgcc.a']

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def package(preset, build, out):
    subprocess.run(['bash', os.path.join(ROOT, 'scripts', 'package.sh'), '--preset', preset, '--build', build,
                    '--out', out], check=True, stdout=subprocess.DEVNULL)
    zips = [n for n in os.listdir(out) if n.endswith('-win32.zip')]
    if len(zips) != 1:
        raise SystemExit('package check: %s holds %r' % (out, zips))
    return os.path.join(out, zips[0])


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def pe_time(program):
    header = struct.unpack_from('<I', program, 0x3C)[0]
    check(program[header:header + 4] == b'PE\0\0', 'Quorbel.exe is no PE file')
    return struct.unpack_from('<I', program, header + 8)[0]


def check_zip(path):
    with open(os.path.join(ROOT, 'CMakeLists.txt')) as f:
        version = re.search(r'project\(Quorbel VERSION ([0-9.]+)', f.read()).group(1)
    check(os.path.basename(path) == 'Quorbel-%s-win32.zip' % version, 'zip name %s' % os.path.basename(path))
    sums = read(os.path.join(os.path.dirname(path), 'SHA256SUMS')).decode()
    check(sums == '%s  %s\n' % (hashlib.sha256(read(path)).hexdigest(), os.path.basename(path)),
          'SHA256SUMS: %r' % sums)

    commit = int(subprocess.run(['git', '-C', ROOT, 'log', '-1', '--format=%ct'], check=True,
                                stdout=subprocess.PIPE).stdout)
    stamp = time.gmtime(commit)[:6]
    stamp = stamp[:5] + (stamp[5] // 2 * 2,)
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        check([i.filename for i in infos] == ENTRIES, 'entries %r' % [i.filename for i in infos])
        for i in infos:
            check(i.date_time == stamp, '%s dated %r, the commit %r' % (i.filename, i.date_time, stamp))
        files = {i.filename: z.read(i) for i in infos}
    return version, files


def check_contents(version, files):
    program = files.get('Quorbel.exe', b'')
    check(program == read(os.path.join(BUILD, 'Quorbel.exe')), 'Quorbel.exe is not the release build')
    check(pe_time(program) == 0, 'the PE header carries a link time')
    for folder in (ROOT, BUILD, SECOND):
        check(folder.encode() not in program and folder.encode('utf-16-le') not in program,
              'Quorbel.exe holds the path %s' % folder)

    texts = {}
    for name in ENTRIES[1:]:
        data = files.get(name, b'')
        check(data.count(b'\n') == data.count(b'\r\n') > 0, '%s has not Windows line ends' % name)
        texts[name] = data.decode('utf-8')
    licence = read(os.path.join(ROOT, 'LICENSE')).decode().replace('\n', '\r\n')
    check(texts['LICENSE.txt'] == licence, 'LICENSE.txt is not LICENSE')
    readme = texts['README.txt']
    check(readme.startswith('Quorbel %s\r\n' % version) and '@' not in readme, 'README.txt: version %r' % readme[:40])
    for needed in ('Windows Vista', 'Quorbel.html', 'Open'):
        check(needed in readme, 'README.txt does not say %r' % needed)
    notices = texts['THIRD-PARTY-NOTICES.txt']
    for what, text in NOTICE_TEXTS.items():
        check(text in notices, 'THIRD-PARTY-NOTICES.txt lacks %s (%r)' % (what, text))
    linked = ' '.join(re.findall(r'^Linked from it: (.*)\r$', notices, re.M))
    for lib in LINKED:
        check(re.search(r'(^| )%s\b' % re.escape(lib), linked), 'the notices name no package for %s' % lib)


def scan_unpacked(files):
    # A blank in the folder: the program must not care where it was unpacked.
    folder = os.path.join(SECOND, 'unpacked', 'Quorbel package')
    shutil.rmtree(os.path.dirname(folder), ignore_errors=True)
    os.makedirs(folder)
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
    r = subprocess.run([sys.executable, os.path.join(ROOT, 'tests', 'e2e', 'run_e2e.py'), '--build', BUILD,
                        '--locale', 'en_GB.UTF-8', '--case', 'scan_to_finished',
                        '--program', os.path.join(folder, 'Quorbel.exe')], stdout=subprocess.PIPE, text=True)
    sys.stdout.write(r.stdout)
    check(r.returncode == 0 and 'PASS scan_to_finished' in r.stdout, 'the unpacked Quorbel.exe did not scan')


def main():
    global BUILD
    ap = argparse.ArgumentParser(description='Checks the release package.')
    ap.add_argument('--preset', default='win32', choices=['win32', 'win32-strict'])
    preset = ap.parse_args().preset
    BUILD = os.path.join(ROOT, 'build', preset)
    first = package(preset, BUILD, os.path.join(ROOT, 'dist'))
    # The second build folder is kept between runs, but its program is linked
    # anew each time: a link time would differ from the first one's.
    stale = os.path.join(SECOND, 'win32', 'Quorbel.exe')
    if os.path.exists(stale):
        os.remove(stale)
    second = package('win32', os.path.join(SECOND, 'win32'), os.path.join(SECOND, 'dist'))
    check(read(first) == read(second), 'two builds of the package differ: %s and %s' % (first, second))
    version, files = check_zip(first)
    check_contents(version, files)
    scan_unpacked(files)
    for f in failures:
        print('FAIL %s' % f)
    print('package: %s' % ('FAILED' if failures else 'ok, %s' % os.path.relpath(first, ROOT)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

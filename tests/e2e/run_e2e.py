#!/usr/bin/env python3
"""End-to-end tests of Quorbel.exe under Wine, used as a person would use it.

Each case starts the real program in a Wine prefix of its own (x11 driver) on
a virtual X display started here, maps fixture folders as drives, and works
the dialog through QuorbelDriver.exe (finds the windows, picks a drive, clicks,
presses keys, reads texts and boxes). One run covers one locale:

    run_e2e.py --build BUILD_DIR --locale ko_KR.UTF-8 [--case NAME ...] [--program EXE]

--program runs another copy of Quorbel.exe (an unpacked package) in place of
the build's. What the run needs and BUILD_DIR lacks (the driver and the viewer
recorder, which the program's own build does not make) is built first.

Prints one line per case and exits nonzero when any case failed. Every wait
is for a condition, bounded generously for a loaded machine; a failed case
prints what was seen: the driver's last output and error, the top-level
windows, the exit code and error output of each program the case started,
and the display.
"""
import argparse
import getpass
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

# The bounds of the waits: each ends as soon as its condition holds, and is
# generous for a machine loaded by other tests (a program's first start in a
# prefix starts Wine's services as well).
START_MS = 120000  # the main window appears
SCAN_MS = 180000  # the scan of a small drive ends in its box
LONG_SCAN_MS = 900000  # the scan of hundreds of thousands of entries, and its report
GONE_MS = 60000  # the main window goes after OK or a close request
WINDOW_MS = 60000  # a window of the running program shows
EXIT_S = 120  # the program's process ends once its window has gone

# A 64-bit system, as nearly every user's Windows is: the 32-bit program runs
# under WoW64. Named, so that the run does not depend on what Wine makes by
# default (64-bit once wine64 is installed, 32-bit without it).
WINEARCH = 'win64'

# The program's temporary folder in the test prefix: a blank in it shows that
# the report path reaches the viewer as one argument.
TEMP_WIN = 'C:\\Quorbel temp'
REPORT_WIN = TEMP_WIN + '\\Quorbel.html'
RECORDER_DIR_WIN = 'C:\\recorder'

ID_OK, ID_CANCEL = 1, 2
ID_COMBO, ID_START, ID_EDIT, ID_OPEN = 1000, 1001, 1002, 1003
ID_SCANNED, ID_ZIPS, ID_FOLDER, ID_FILES = 1005, 1006, 1007, 1008
VK_ESCAPE = 0x1B

TEXTS = {
    'ko': {'label': '검사 드라이브', 'start': '시작', 'ok': '확인', 'about_caption': 'Quorbel 정보',
           'about_version': 'Quorbel 버전 1.0',
           'drive_unread': '드라이브를 읽을 수 없습니다:', 'report_unwritten': '보고서를 쓸 수 없습니다:'},
    'en': {'label': 'Select Drive', 'start': 'Start', 'ok': 'OK', 'about_caption': 'About Quorbel',
           'about_version': 'Quorbel version 1.0',
           'drive_unread': 'The drive could not be read:', 'report_unwritten': 'The report could not be written:'},
}

# The report's fixed pieces per UI language, and the system code page that
# the locale of the run gives.
REPORT = {
    'ko': {'codepage': 'cp949', 'no_items': '항목이 없습니다.',
           'header': '<table border=1><tr><td>확장자</td><td>평균 압축률</td><td>등장횟수</td>'
                     '<td>원본 파일 크기의 총합</td></tr>'},
    'en': {'codepage': 'cp1252', 'no_items': 'There are no items.',
           'header': '<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td>'
                     '<td>Occurance</td><td>Total Real File Size</td></tr>'},
}


class Failure(Exception):
    pass


def prefix_arch(prefix):
    """win64 or win32, as Wine notes it at the head of the prefix's registry."""
    try:
        with open(os.path.join(prefix, 'system.reg'), encoding='utf-8', errors='replace') as f:
            for line in f.read(4096).splitlines():
                if line.startswith('#arch='):
                    return line[len('#arch='):]
    except OSError:
        pass
    return None


def tail(log, limit=2000):
    """The end of what a process wrote to the temporary file log."""
    log.flush()
    log.seek(0)
    text = log.read().decode('utf-8', errors='replace').strip()
    return text[-limit:]


def indented(title, text):
    if not text:
        return '\n    %s: (nothing)' % title
    return '\n    %s:\n' % title + '\n'.join('      ' + line for line in text.splitlines())


def check(condition, message):
    if not condition:
        raise Failure(message)


def unescape(value):
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == '\\' and i + 1 < len(value):
            n = value[i + 1]
            out.append({'r': '\r', 'n': '\n', '\\': '\\'}.get(n, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


class Session:
    """The display, the prefix and the programs of one run."""

    def __init__(self, build, locale, program=None):
        self.build = build
        self.locale = locale
        self.lang = 'ko' if locale.startswith('ko') else 'en'
        # A prefix per language, so that the runs of both can go at once.
        self.prefix = os.path.join(build, 'wineprefix-e2e-' + locale.split('.')[0])
        self.fixtures = os.path.join(build, 'e2e-fixtures', locale.split('.')[0])
        self.exe = program or os.path.join(build, 'Quorbel.exe')
        self.driver = os.path.join(build, 'QuorbelDriver.exe')
        self.recorder = os.path.join(build, 'ViewerRecorder.exe')
        self.xvfb = None
        self.xvfb_log = None
        self.display = None
        # The programs of the current case, with their error output, and the
        # driver's latest run: steps, exit code, output, error output.
        self.launched = []
        self.last_driver = None
        self.env = dict(os.environ)
        self.env.update({
            'WINEPREFIX': self.prefix, 'WINEARCH': WINEARCH, 'WINEDEBUG': '-all',
            'WINEDLLOVERRIDES': 'mscoree,mshtml=', 'LC_ALL': locale, 'LANG': locale,
        })

    # -- the display and the prefix --------------------------------------
    def start(self):
        self.start_display()
        self.wine(['wineserver', '-k'], check_rc=False)
        self.make_prefix()
        wow64_archives(self)
        # Drives are mapped once, before the server first looks at them.
        small_drive(os.path.join(self.fixtures, 'small'))
        self.map_drive('D', os.path.join(self.fixtures, 'small'))
        large = os.path.join(self.build, 'e2e-fixtures', 'large')
        large_drive(large)
        self.map_drive('E', large)
        markup = os.path.join(self.build, 'e2e-fixtures', 'markup')
        one_archive_drive(markup, ['f' + key for key in markup_keys()])
        self.map_drive('F', markup)
        long_names_drive(os.path.join(self.build, 'e2e-fixtures', 'long-names'))
        self.map_drive(LONG_NAMES_LETTER, os.path.join(self.build, 'e2e-fixtures', 'long-names'))
        for letter, (name, entry_names) in DISTINCT_DRIVES.items():
            folder = os.path.join(self.build, 'e2e-fixtures', name)
            one_archive_drive(folder, entry_names)
            self.map_drive(letter, folder)
        # An existing drive with nothing on it, one mapped to a file, and Q:
        # with no drive at all.
        empty = os.path.join(self.fixtures, 'empty')
        shutil.rmtree(empty, ignore_errors=True)
        os.makedirs(empty)
        self.map_drive('G', empty)
        not_a_folder = os.path.join(self.fixtures, 'not-a-folder')
        with open(not_a_folder, 'w') as f:
            f.write('a file where a drive should be\n')
        self.map_drive('H', not_a_folder)
        self.unmap_drive('Q')
        map_deep_hangul_drive(self)
        # The server and Wine's services, started once and detached.
        self.wine(['wine', 'cmd', '/c', 'exit'], check_rc=False)

    def start_display(self):
        """A display of this run's own. Xvfb takes the first free number
        itself, lock file and all, and writes it once it listens: a number
        chosen here could be taken by another run at the same moment, whose
        Xvfb this run would then use, and lose when that run ends (its
        programs then end with exit code 1, and later ones show no window)."""
        self.xvfb_log = tempfile.TemporaryFile()
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24', '-nolisten',
                                      'tcp'], pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=self.xvfb_log)
        os.close(write)
        number = b''
        deadline = time.time() + 60
        try:
            while not number.endswith(b'\n'):
                ready, _, _ = select.select([read], [], [], max(0.0, deadline - time.time()))
                if not ready:
                    raise Failure('Xvfb did not listen within 60 s' + indented('its output', tail(self.xvfb_log)))
                chunk = os.read(read, 16)
                if not chunk:
                    raise Failure('Xvfb ended with %s before it listened' % self.xvfb.wait() +
                                  indented('its output', tail(self.xvfb_log)))
                number += chunk
        finally:
            os.close(read)
        self.display = int(number)
        self.env['DISPLAY'] = ':%d' % self.display

    def display_state(self):
        rc = self.xvfb.poll() if self.xvfb else None
        if rc is None:
            return 'display :%s: up' % self.display
        return 'display :%s: Xvfb ended with %d' % (self.display, rc) + indented('its output', tail(self.xvfb_log))

    def stop(self):
        self.wine(['wineserver', '-k'], check_rc=False)
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

    def wine(self, argv, check_rc=True, timeout=300):
        with tempfile.TemporaryFile() as log:
            r = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=timeout)
            if check_rc and r.returncode != 0:
                raise Failure('%s failed with %d' % (' '.join(argv[:4]), r.returncode) +
                              indented('its output', tail(log)))
        return r

    def make_prefix(self):
        ready = os.path.join(self.prefix, '.quorbel-e2e-ready')
        if not os.path.exists(ready) or prefix_arch(self.prefix) != WINEARCH:
            shutil.rmtree(self.prefix, ignore_errors=True)
            os.makedirs(self.prefix)
            self.wine(['wineboot', '-i'], check_rc=False, timeout=300)
            reg = [
                ['HKCU\\Environment', 'TEMP', TEMP_WIN],
                ['HKCU\\Environment', 'TMP', TEMP_WIN],
                # .html files open in the recorder, which notes its arguments.
                ['HKCR\\.html', '', 'QuorbelTest.html'],
                ['HKCR\\QuorbelTest.html\\shell\\open\\command', '',
                 '"%s\\ViewerRecorder.exe" "%%1"' % RECORDER_DIR_WIN],
            ]
            for key, name, value in reg:
                argv = ['wine', 'reg', 'add', key] + (['/v', name] if name else ['/ve']) + ['/d', value, '/f']
                self.wine(argv)
            self.wine(['wineserver', '-w'], check_rc=False)
            check(prefix_arch(self.prefix) == WINEARCH, 'Wine made a %s prefix, not %s (a 64-bit one needs wine64)' %
                  (prefix_arch(self.prefix), WINEARCH))
            open(ready, 'w').close()
        os.makedirs(self.unix_path(TEMP_WIN), exist_ok=True)
        os.makedirs(self.unix_path(RECORDER_DIR_WIN), exist_ok=True)
        shutil.copy(self.recorder, self.unix_path(RECORDER_DIR_WIN + '\\ViewerRecorder.exe'))

    def unix_path(self, win):
        check(win[:3].upper() == 'C:\\', win)
        return os.path.join(self.prefix, 'drive_c', *win[3:].split('\\'))

    def appdata(self):
        # Wine names the profile after $USER.
        user = os.environ.get('USER') or getpass.getuser()
        folder = os.path.join(self.prefix, 'drive_c', 'users', user, 'AppData', 'Roaming')
        check(os.path.isdir(folder), 'application-data folder of the prefix: %s' % folder)
        return folder

    def map_drive(self, letter, folder):
        self.unmap_drive(letter)
        os.symlink(folder, os.path.join(self.prefix, 'dosdevices', letter.lower() + ':'))

    def unmap_drive(self, letter):
        link = os.path.join(self.prefix, 'dosdevices', letter.lower() + ':')
        if os.path.lexists(link):
            os.remove(link)

    # -- one run of the program --------------------------------------------
    def launch(self):
        log = tempfile.TemporaryFile()
        program = subprocess.Popen(['wine', self.exe], env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log)
        self.launched.append((program, log))
        return program

    def failed_program(self):
        """A program of the case that ended with an exit code other than 0."""
        return next((p for p, _ in self.launched if p.poll() not in (None, 0)), None)

    def run_driver(self, steps, timeout):
        """The driver's exit code (None when it was stopped: at the timeout,
        or when a program of the case ended with an error meanwhile, which
        nothing the driver waits for could follow), output and error output."""
        # Through files: Wine processes started on the way (services, the
        # desktop) would hold a pipe open long after the driver ends.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            driver = subprocess.Popen(['wine', self.driver] + [str(s) for s in steps], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            deadline = time.time() + timeout
            failed = False
            while driver.poll() is None and time.time() < deadline:
                if not failed and self.failed_program():
                    # The driver's last answers may still be on their way.
                    failed = True
                    deadline = min(deadline, time.time() + 5)
                time.sleep(0.1)
            rc = driver.poll()
            if rc is None:
                driver.kill()
                driver.wait()
            out.seek(0)
            return rc, out.read().decode('utf-8', errors='replace'), tail(err)

    def drive(self, *steps, timeout=1200):
        """Runs the driver with the steps; gives what it read as a dict. The
        driver bounds each of its waits; timeout only stops a driver that
        Wine keeps from ending."""
        began = time.time()
        rc, text, errors = self.run_driver(steps, timeout)
        self.last_driver = (steps, rc, text, errors)
        values = {}
        for line in text.splitlines():
            key, _, value = line.partition('=')
            values[key] = unescape(value)
        if rc != 0:
            failed = self.failed_program()
            why = values.get('error') or (
                'exit code %d' % rc if rc is not None else
                'stopped after %.0f s: the program ended with exit code %d' % (time.time() - began, failed.poll())
                if failed else 'no end within %d s' % timeout)
            raise Failure('driver: %s' % why + indented('steps', ' '.join(str(s) for s in steps)) +
                          indented('its output', text.strip()[-4000:]) + indented('its error output', errors))
        return values

    def expect_exit(self, program, what='the program'):
        """Waits for the program's process to end, with exit code 0."""
        try:
            rc = program.wait(EXIT_S)
        except subprocess.TimeoutExpired:
            raise Failure('%s did not end within %d s' % (what, EXIT_S))
        if rc != 0:
            log = next((log for p, log in self.launched if p is program), None)
            raise Failure('%s ended with exit code %d' % (what, rc) +
                          (indented('its error output', tail(log)) if log else ''))

    def state(self):
        """What a failed case leaves: the display, the case's programs and
        the top-level windows that Wine's server knows."""
        lines = [self.display_state()]
        if self.last_driver:
            steps, rc, text, errors = self.last_driver
            lines.append('the latest driver run: exit code %s' % rc + indented('steps', ' '.join(map(str, steps))) +
                         indented('its output', text.strip()[-4000:]) + indented('its error output', errors))
        for program, log in self.launched:
            rc = program.poll()
            lines.append('program %d: %s' % (program.pid, 'running' if rc is None else 'exit code %d' % rc) +
                         indented('its error output', tail(log)))
        rc, text, errors = self.run_driver(['windows'], 120)
        windows = [line for line in text.splitlines() if line.startswith('window')]
        lines.append('top-level windows (handle|class|caption|visibility|owner|process)' +
                     indented('the driver saw', '\n'.join(windows) if rc == 0 else
                              'driver exit code %s' % rc + indented('its output', text + errors)))
        return '\n'.join(lines)

    def forget_programs(self):
        for program, log in self.launched:
            if program.poll() is None:
                program.kill()
                program.wait()
            log.close()
        self.launched = []
        self.last_driver = None

    def end_case(self):
        """Ends whatever a failed case left running, for the next case."""
        self.wine(['wineserver', '-k'], check_rc=False)
        self.forget_programs()


# -- fixtures ---------------------------------------------------------------

def small_drive(root):
    """A root with one file and one folder that holds a text file and a .zip."""
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, 'sub'))
    with open(os.path.join(root, 'top.txt'), 'w') as f:
        f.write('top\n')
    with open(os.path.join(root, 'sub', 'a.txt'), 'w') as f:
        f.write('a\n')
    # Stored entries: each ratio is exactly 1, so the report is known to the byte.
    with zipfile.ZipFile(os.path.join(root, 'sub', 'b.zip'), 'w', zipfile.ZIP_STORED) as z:
        z.writestr('readme.txt', 'hello ' * 200)
        z.writestr('data.bin', bytes(range(256)) * 8)
        z.writestr('folder/', b'')


def small_drive_report(lang):
    """The report of small_drive: .bin and .txt share no bucket; .bin's comes first."""
    text = (REPORT[lang]['header'] +
            '<tr><td>.bin</td><td>100.000000%</td><td>1</td><td>2048</td></tr>\r\n'
            '<tr><td>.txt</td><td>100.000000%</td><td>1</td><td>1200</td></tr>\r\n'
            '</table>')
    return text.encode(REPORT[lang]['codepage'])


def no_items_report(lang):
    return REPORT[lang]['no_items'].encode(REPORT[lang]['codepage'])


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


def made_once(root, marker, fill, beside=False):
    """A fixture folder that nothing changes, made once and kept. The runs
    of every language share it and may start together: it is filled beside
    its place and moved in whole, and the run that comes second keeps the
    first one's. The marker of a finished folder is in it, or, where the
    folder must hold nothing else (beside), next to it as root + marker."""
    done = root + marker if beside else os.path.join(root, marker)
    if os.path.exists(done):
        return
    making = '%s.making-%d' % (root, os.getpid())
    shutil.rmtree(making, ignore_errors=True)
    os.makedirs(making)
    fill(making)
    if not beside:
        open(os.path.join(making, marker), 'w').close()
    if not os.path.exists(done):
        shutil.rmtree(root, ignore_errors=True)
        try:
            os.rename(making, root)
            if beside:
                open(done, 'w').close()
            return
        except OSError:
            pass
    shutil.rmtree(making, ignore_errors=True)
    check(os.path.exists(done), 'fixture %s was not made' % root)


def large_drive(root, folders=200, files=2000):
    """Enough empty files that a scan is still running when OK or close
    arrives: the walk takes microseconds a file, the driver a second to
    start."""
    def fill(where):
        for d in range(folders):
            folder = os.path.join(where, 'd%03d' % d)
            os.makedirs(folder)
            for f in range(files):
                open(os.path.join(folder, 'f%03d.txt' % f), 'w').close()
    # Named by its size: a smaller one made before is made again.
    made_once(root, '.complete-%dx%d' % (folders, files), fill)


def one_archive_drive(root, entry_names):
    """One archive of stored one-byte entries (every ratio exactly 1)."""
    def fill(where):
        with zipfile.ZipFile(os.path.join(where, os.path.basename(root) + '.zip'), 'w', zipfile.ZIP_STORED) as z:
            for entry in entry_names:
                z.writestr(entry, b'x')
    made_once(root, '.complete-%d' % len(entry_names), fill)


def hash_key(key):
    """The class library's HashKey: value * 33 + unit, in 32 bits."""
    h = 0
    for c in key:
        h = (h * 33 + ord(c)) & 0xFFFFFFFF
    return h


def once_each_report(lang, keys, hash_of=hash_key):
    """The report of keys met once each with a ratio of 1, in the table's
    order: 17 buckets by HashKey, each chain newest key first."""
    buckets = [[] for _ in range(17)]
    for key in keys:
        buckets[hash_of(key) % 17].append(key)
    parts = [REPORT[lang]['header']]
    for chain in buckets:
        for key in reversed(chain):
            cell = key.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            parts.append('<tr><td>%s</td><td>100.000000%%</td><td>1</td><td>1</td></tr>\r\n' % cell)
    parts.append('</table>')
    return ''.join(parts).encode(REPORT[lang]['codepage'])


# One archive of many entries, each of its own extension of 250 characters,
# nearly all of them ampersands: a report of about 1,300 characters a row.
MARKUP_ENTRIES = 150000
MARKUP_FILL = 243


def markup_keys():
    return ['.e%06d' % i + '&' * MARKUP_FILL for i in range(MARKUP_ENTRIES)]


def markup_report(lang):
    # The hash of a key is that of its numbered start carried through the fill.
    scale, tail = 1, 0
    for _ in range(MARKUP_FILL):
        scale = scale * 33 & 0xFFFFFFFF
        tail = (tail * 33 + ord('&')) & 0xFFFFFFFF
    return once_each_report(lang, markup_keys(),
                            lambda key: (hash_key(key[:-MARKUP_FILL]) * scale + tail) & 0xFFFFFFFF)


# Archives whose every entry has an extension of its own, the kind a log
# rotation leaves behind: the table holds as many keys as the archive entries.
DISTINCT_DRIVES = {
    'I': ('logs', ['logs/app.log.%d' % i for i in range(150000)]),
    'J': ('short', ['f.%x' % i for i in range(400000)]),
}


# Entries whose stored names pass the 259 bytes that the entry record keeps:
# each is filed under the extension of its whole name. Names and keys.
LONG_NAMES_LETTER = 'N'
HANGUL_FOLDER = '한국어폴더이름입니다열글자/'


def long_names_entries():
    return [
        ('short.txt', '.txt'),
        (HANGUL_FOLDER * 8 + '보고서.txt', '.txt'),  # 333 bytes, the cut inside a syllable
        ('a' * 300 + '.pdf', '.pdf'),
        ('a' * 256 + '.한', '.한'),  # the cut inside the extension's syllable
        ('a' * 259 + '.' + 'k' * 740, '.' + 'k' * 740),  # the cut on the dot: a key of 741 units
        ('a' * 257 + HANGUL_FOLDER * 1631 + 'b' * 29 + '/x.TAR.Gz', '.gz'),  # 65,535 bytes
    ]


def long_names_drive(root):
    """One archive of long-named stored one-byte entries and a text file,
    made once and kept (the mark of a finished fixture stands beside it)."""
    def fill(where):
        with zipfile.ZipFile(os.path.join(where, 'names.zip'), 'w', zipfile.ZIP_STORED) as z:
            for name, _ in long_names_entries():
                z.writestr(name, b'x')
        with open(os.path.join(where, 'notes.txt'), 'w') as f:
            f.write('not an archive\n')
    made_once(root, '.complete', fill, beside=True)


def key_cell(key, codepage):
    """A key as its cell holds it: markup escaped, then every character the
    code page cannot hold as a character reference."""
    cell = key.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    try:
        cell.encode(codepage)
        return cell
    except UnicodeEncodeError:
        def held(c):
            try:
                c.encode(codepage)
                return True
            except UnicodeEncodeError:
                return False
        return ''.join(c if held(c) else '&#x%X;' % ord(c) for c in cell)


def counted_report(lang, keys):
    """The report of keys met once or more with a ratio of 1 and one byte
    each, in the table's order: chains newest key first."""
    counts = {}
    for key in keys:
        counts[key] = counts.get(key, 0) + 1
    buckets = [[] for _ in range(17)]
    for key in counts:
        buckets[hash_key(key) % 17].append(key)
    parts = [REPORT[lang]['header']]
    for chain in buckets:
        for key in reversed(chain):
            parts.append('<tr><td>%s</td><td>100.000000%%</td><td>%d</td><td>%d</td></tr>\r\n' %
                         (key_cell(key, REPORT[lang]['codepage']), counts[key], counts[key]))
    parts.append('</table>')
    return ''.join(parts).encode(REPORT[lang]['codepage'])


def case_long_entry_names(s):
    """Entries of up to 65,535-byte names are filed under their whole name's
    extension: none under the empty one that the record's cut would give."""
    entries = long_names_entries()
    check(len(entries[1][0].encode()) == 333 and len(entries[-1][0].encode()) == 65535, 'fixture name lengths')
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'select', LONG_NAMES_LETTER, 'click', ID_START, 'wait-box', SCAN_MS,
                'text', ID_ZIPS, 'text', ID_FILES, 'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(v['text.%d' % ID_FILES] == '2', 'files %r' % v['text.%d' % ID_FILES])
    s.expect_exit(p)
    expect_report(s, counted_report(s.lang, [key for _, key in entries]))


# One archive in each of a 64-bit system's two system folders, each with an
# entry of an extension of its own: (folder, archive, entry).
WOW64_ARCHIVES = [
    ('system32', 'quorbel-e2e-system32.zip', 'only.system32'),
    ('syswow64', 'quorbel-e2e-syswow64.zip', 'only.syswow64'),
]


def wow64_archives(s):
    for folder, name, entry in WOW64_ARCHIVES:
        with zipfile.ZipFile(os.path.join(s.prefix, 'drive_c', 'windows', folder, name), 'w') as z:
            z.writestr(entry, b'x')


def files_as_listed(root):
    """The files and .zip files of a folder as a 64-bit program sees them
    under Wine, which redirects nothing for it: the folder as it is on
    Linux. A link to a file is listed as a file; a link to a folder is
    listed, and the walk passes it over; a dangling one is not listed."""
    files = zips = 0
    for folder, _, names in os.walk(root):
        for name in names:
            if os.path.isfile(os.path.join(folder, name)):
                files += 1
                zips += name.lower().endswith('.zip')
    return files, zips


def report_rows(s):
    """The report's rows as (extension, occurrences)."""
    text = read_bytes(report_unix(s)).decode(REPORT[s.lang]['codepage'])
    return [(m[1], int(m[2])) for m in re.finditer(r'<tr><td>([^<]*)</td><td>[^<]*</td><td>(\d+)</td>', text)]


# -- the cases ----------------------------------------------------------------

def report_unix(s):
    return s.unix_path(REPORT_WIN)


def clear_report(s):
    path = report_unix(s)
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)


def case_scan_to_finished(s):
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'controls', 'text', ID_EDIT, 'text', ID_COMBO,
                'select', 'D', 'click', ID_START, 'wait-box', SCAN_MS,
                'text', ID_FOLDER, 'text', ID_SCANNED, 'text', ID_ZIPS, 'text', ID_FILES,
                'enabled', ID_START, 'enabled', ID_COMBO, 'enabled', ID_OPEN, 'box-ok',
                'click', ID_OK, 'wait-gone', GONE_MS)
    check(v['caption'] == 'Quorbel ( https://quorbel.example.org )', 'caption %r' % v['caption'])
    labels = [c.split('|', 2)[2] for k, c in sorted(v.items()) if k.startswith('control.')]
    check(TEXTS[s.lang]['label'] in labels and TEXTS[s.lang]['start'] in labels, 'dialog texts %r' % labels)
    check(v['text.%d' % ID_EDIT] == REPORT_WIN, 'report path shown: %r' % v['text.%d' % ID_EDIT])
    check(v['text.%d' % ID_COMBO] == 'C', 'first drive shown: %r' % v['text.%d' % ID_COMBO])
    check(v['selected'] == 'D', 'selected %r' % v['selected'])
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_FOLDER] == 'D:', 'folder %r' % v['text.%d' % ID_FOLDER])
    check(v['text.%d' % ID_SCANNED] == 'b.zip', 'scanned %r' % v['text.%d' % ID_SCANNED])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(v['text.%d' % ID_FILES] == '3', 'files %r' % v['text.%d' % ID_FILES])
    check(all(v['enabled.%d' % i] == '1' for i in (ID_START, ID_COMBO, ID_OPEN)), 'controls enabled again')
    s.expect_exit(p)
    check(os.path.isfile(report_unix(s)), 'the report file exists')
    report = read_bytes(report_unix(s))
    check(report == small_drive_report(s.lang), 'report bytes %r' % report)


def case_system_folders_of_64bit_windows(s):
    """C: of a 64-bit system: a 32-bit program is shown SysWOW64 in place of
    System32 unless it turns that off. The scan counts what a 64-bit program
    lists, and reads the archive of each folder once."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'select', 'C', 'click', ID_START, 'wait-box', LONG_SCAN_MS,
                'text', ID_FILES, 'text', ID_ZIPS, 'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
    # After the scan: the report it made is on the drive too.
    files, zips = files_as_listed(os.path.join(s.prefix, 'drive_c'))
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_FILES] == str(files), 'files %s, where a 64-bit listing has %d' %
          (v['text.%d' % ID_FILES], files))
    check(v['text.%d' % ID_ZIPS] == str(zips), '.zip files %s, where a 64-bit listing has %d' %
          (v['text.%d' % ID_ZIPS], zips))
    s.expect_exit(p)
    rows = report_rows(s)
    for folder, _, entry in WOW64_ARCHIVES:
        key = '.' + entry.rsplit('.', 1)[1]
        found = [count for k, count in rows if k == key]
        check(found == [1], 'the archive in %s: rows of %s %r, one row of 1 wanted' % (folder, key, found))


def during_long_scan(s, *steps):
    """Starts a scan of the large drive and, once it counts, the steps, in
    one run of the driver; whether the scan still ran just before them is
    enabled.1001 (0 while it runs)."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'select', 'E', 'click', ID_START,
                'wait-disabled', ID_START, WINDOW_MS, 'wait-text', ID_FILES, '', WINDOW_MS,
                'enabled', ID_START, *steps)
    return p, v


def case_ok_during_scan(s):
    # wait-gone fails if a box shows before the window goes.
    p, v = during_long_scan(s, 'click', ID_OK, 'wait-gone', GONE_MS)
    check(v['enabled.%d' % ID_START] == '0', 'the scan was running')
    s.expect_exit(p)
    check(os.path.isfile(report_unix(s)), 'the report file exists after OK')
    # What was gathered before the stop: the long drive holds no archive.
    report = read_bytes(report_unix(s))
    check(report == no_items_report(s.lang), 'report after OK %r' % report)


def case_close_during_scan(s):
    p, v = during_long_scan(s, 'close', 'wait-gone', GONE_MS)
    check(v['enabled.%d' % ID_START] == '0', 'the scan was running')
    s.expect_exit(p)
    check(os.path.isfile(report_unix(s)), 'the report file exists after close')
    check(os.path.getsize(report_unix(s)) == 0, 'the report is empty after close')


def case_escape_while_idle(s):
    p = s.launch()
    s.drive('find-main', START_MS, 'key', VK_ESCAPE, 'wait-gone', GONE_MS)
    s.expect_exit(p)


def case_about_from_system_menu(s):
    p = s.launch()
    t = TEXTS[s.lang]
    v = s.drive('find-main', START_MS, 'sysmenu-last', 'dialog', t['about_caption'], WINDOW_MS, 'close', 'wait-gone', GONE_MS)
    texts = [c.split('|', 2)[2] for k, c in sorted(v.items()) if k.startswith('dialog.control.')]
    check(t['about_version'] in texts, 'About texts %r' % texts)
    check('Copyright (C) 2026 Quorbel' in texts and t['ok'] in texts, 'About texts %r' % texts)
    s.expect_exit(p)


def open_and_record(s, recorded):
    """Clicks Open and gives what the viewer recorder was started with."""
    s.drive('find-main', START_MS, 'click', ID_OPEN)
    deadline = time.time() + WINDOW_MS / 1000
    while not os.path.exists(recorded) and time.time() < deadline:
        time.sleep(0.1)
    check(os.path.exists(recorded), 'the viewer did not start within %d s' % (WINDOW_MS / 1000))
    with open(recorded, encoding='utf-8') as f:
        return dict(line.rstrip('\n').partition('=')[::2] for line in f)


def case_open_in_viewer(s):
    recorded = s.unix_path(RECORDER_DIR_WIN + '\\recorded.txt')
    probe = os.path.join(s.appdata(), 'qorbeltp.html')
    for path in (recorded, probe):
        if os.path.exists(path):
            os.remove(path)
    p = s.launch()
    got = open_and_record(s, recorded)
    check(got.get('argc') == '2', 'viewer arguments %r' % got)
    check(got.get('arg1') == REPORT_WIN, 'viewer argument %r' % got.get('arg1'))
    s.drive('find-main', START_MS, 'close', 'wait-gone', GONE_MS)
    s.expect_exit(p)
    check(not os.path.exists(probe), 'the probe file made by this launch was removed')


def case_open_by_default_verb(s):
    """A .html program registered with a verb of its own and no "open" (as
    a browser may be): the shell finds no program for the probe, and Open
    falls back to the report's default verb, which starts it."""
    recorded = s.unix_path(RECORDER_DIR_WIN + '\\recorded.txt')
    probe = os.path.join(s.appdata(), 'qorbeltp.html')
    for path in (recorded, probe):
        if os.path.exists(path):
            os.remove(path)
    command = '"%s\\ViewerRecorder.exe" "%%1"' % RECORDER_DIR_WIN
    s.wine(['wine', 'reg', 'add', 'HKCR\\.html', '/ve', '/d', 'QuorbelTest.view', '/f'])
    s.wine(['wine', 'reg', 'add', 'HKCR\\QuorbelTest.view\\shell', '/ve', '/d', 'view', '/f'])
    s.wine(['wine', 'reg', 'add', 'HKCR\\QuorbelTest.view\\shell\\view\\command', '/ve', '/d', command, '/f'])
    try:
        p = s.launch()
        got = open_and_record(s, recorded)
        check(got.get('argc') == '2' and got.get('arg1') == REPORT_WIN, 'viewer arguments %r' % got)
        # Kept only by a launch that found no program: it was the fallback's.
        check(os.path.exists(probe), 'the shell found a program for the probe')
        s.drive('find-main', START_MS, 'close', 'wait-gone', GONE_MS)
        s.expect_exit(p)
    finally:
        s.wine(['wine', 'reg', 'add', 'HKCR\\.html', '/ve', '/d', 'QuorbelTest.html', '/f'])
        if os.path.exists(probe):
            os.remove(probe)


def case_report_cannot_be_written(s):
    clear_report(s)
    os.makedirs(report_unix(s))  # a folder where the report file should go
    try:
        p = s.launch()
        v = s.drive('find-main', START_MS, 'select', 'D', 'click', ID_START, 'wait-box', SCAN_MS,
                    'text', ID_FILES, 'box-ok', 'close', 'wait-gone', GONE_MS)
        check(v['box.text'] == TEXTS[s.lang]['report_unwritten'] + '\r\n' + REPORT_WIN, 'box %r' % v['box.text'])
        check(v['text.%d' % ID_FILES] == '3', 'the scan still counted: %r' % v['text.%d' % ID_FILES])
        s.expect_exit(p)
    finally:
        clear_report(s)


# -- the About box: modal to the main dialog, both dialogs centred ----------

# What Xvfb's screen gives here: no window manager, so no task bar either.
WORK_AREA = (0, 0, 1024, 768)


def place(value):
    """'WxH+X+Y' as (left, top, right, bottom)."""
    size, x, y = value.split('+')
    w, h = size.split('x')
    return int(x), int(y), int(x) + int(w), int(y) + int(h)


def centred_over(rect, over):
    # The margins on either side differ by the odd pixel at most.
    dx = (rect[0] - over[0]) - (over[2] - rect[2])
    dy = (rect[1] - over[1]) - (over[3] - rect[3])
    return abs(dx) <= 1 and abs(dy) <= 1


def inside(rect, area):
    return rect[0] >= area[0] and rect[1] >= area[1] and rect[2] <= area[2] and rect[3] <= area[3]


def case_about_is_modal_and_dialogs_centred(s):
    caption = TEXTS[s.lang]['about_caption']
    p = s.launch()
    v = s.drive('find-main', START_MS, 'rect', 'workarea', 'main-state', 'before',
                'sysmenu-last', 'window', caption, WINDOW_MS, 'main-state', 'open',
                'dialog', caption, WINDOW_MS, 'main-state', 'after')
    area = tuple(int(n) for n in v['workarea'].split(','))
    check(area == WORK_AREA, 'work area %r' % (area,))
    main = place(v['rect'])
    check(centred_over(main, area) and inside(main, area), 'main dialog at %r on %r' % (main, area))
    check(v['before.enabled'] == '1', 'the main dialog takes input before the About box')
    about = place(v['window.rect'])
    check(v['window.owner'] == 'main', 'About box owner: %s' % v['window.owner'])
    check(centred_over(about, main) and inside(about, area), 'About box at %r over %r' % (about, main))
    check(v['open.enabled'] == '0', 'the main dialog takes no input while the About box is open')
    check(v['open.active'] == '0', 'the main dialog is not active while the About box is open')
    check(v['after.enabled'] == '1' and v['after.active'] == '1',
          'the main dialog enabled and active again: %s %s' % (v['after.enabled'], v['after.active']))
    s.drive('find-main', START_MS, 'close', 'wait-gone', GONE_MS)
    s.expect_exit(p)


# The dialogs' templates and their language in Quorbel.exe.
IDD_ABOUTBOX, IDD_MAIN_DIALOG = 100, 102
TEMPLATE_LANGUAGE = {'ko': 0x412, 'en': 0x409}


def windows_path(unix):
    """A file of Linux as Wine's drive Z: names it."""
    return 'Z:' + os.path.abspath(unix).replace('/', '\\')


def set_dpi(s, dpi):
    """The prefix's DPI, which Wine reads as its server starts."""
    s.wine(['wine', 'reg', 'add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD',
            '/d', str(dpi), '/f'])
    s.wine(['wineserver', '-k'], check_rc=False)


def clipped_texts(v, where, dpi):
    check(v['fit.dpi'] == str(dpi), '%s: the system DPI is %s, not %d' % (where, v['fit.dpi'], dpi))
    clipped = [c for k, c in sorted(v.items()) if k.startswith('fit.') and c.endswith('|clipped')]
    return ['%s at %d DPI: %s' % (where, dpi, c) for c in clipped]


def case_texts_fit_at_every_dpi(s):
    """The main dialog after a scan and the About box at 96, 144 and 192 DPI:
    every control's text, in its dialog's font at that DPI, fits its control
    (class|id|text|needed|has in the failure)."""
    exe = windows_path(s.exe)
    language = TEMPLATE_LANGUAGE[s.lang]
    caption = TEXTS[s.lang]['about_caption']
    clipped = []
    try:
        for dpi in (96, 144, 192):
            set_dpi(s, dpi)
            clear_report(s)
            p = s.launch()
            v = s.drive('find-main', START_MS, 'select', 'D', 'click', ID_START, 'wait-box', SCAN_MS, 'box-ok',
                        'fit', exe, language, IDD_MAIN_DIALOG, 'main')
            clipped += clipped_texts(v, 'the main dialog', dpi)
            v = s.drive('find-main', START_MS, 'sysmenu-last', 'fit', exe, language, IDD_ABOUTBOX, caption,
                        'dialog', caption, WINDOW_MS, 'close', 'wait-gone', GONE_MS)
            clipped += clipped_texts(v, 'the About box', dpi)
            s.expect_exit(p)
    finally:
        set_dpi(s, 96)
    check(not clipped, 'texts clipped:\n' + '\n'.join(clipped))


def case_markup_report(s):
    """A report far larger than the 32-bit program could hold at once."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'select', 'F', 'click', ID_START, 'wait-box', LONG_SCAN_MS,
                'text', ID_ZIPS, 'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    s.expect_exit(p)
    expect_report(s, markup_report(s.lang))


def expect_report(s, expected):
    report = read_bytes(report_unix(s))
    if report != expected:
        at = next((i for i, (a, b) in enumerate(zip(report, expected)) if a != b), min(len(report), len(expected)))
        raise Failure('report of %d bytes, %d expected; first difference at %d' % (len(report), len(expected), at))


def case_distinct_extensions(s):
    """Hundreds of thousands of distinct extensions: each scan finishes with
    the exact report."""
    for letter, (name, names) in DISTINCT_DRIVES.items():
        clear_report(s)
        p = s.launch()
        v = s.drive('find-main', START_MS, 'select', letter, 'click', ID_START, 'wait-box', LONG_SCAN_MS,
                    'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
        check(v['box.text'] == 'Finished', '%s: box %r' % (name, v['box.text']))
        s.expect_exit(p, '%s: the program' % name)
        expect_report(s, once_each_report(s.lang, ['.' + n.rsplit('.', 1)[1] for n in names]))


def case_drive_cannot_be_read(s):
    """A missing drive and one that is a file are said; an empty one finishes."""
    unread = TEXTS[s.lang]['drive_unread'] + '\r\n'
    for letter, box in (('G', 'Finished'), ('Q', unread + 'Q:'), ('H', unread + 'H:')):
        clear_report(s)
        p = s.launch()
        v = s.drive('find-main', START_MS, 'select', letter, 'click', ID_START, 'wait-box', SCAN_MS,
                    'enabled', ID_START, 'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
        check(v['box.text'] == box, 'drive %s: box %r' % (letter, v['box.text']))
        check(v['enabled.%d' % ID_START] == '1', 'drive %s: Start enabled again' % letter)
        s.expect_exit(p, 'drive %s: the program' % letter)
        # The report is written as ever: here, the table of no scan.
        report = read_bytes(report_unix(s))
        check(report == no_items_report(s.lang), 'drive %s: report %r' % (letter, report))


def case_report_on_full_disk(s):
    """The report folder on a file system of 64 KiB: the large report fills it,
    and no partial report stays behind. Needs the right to mount; skipped
    (passing) without it."""
    folder = s.unix_path(TEMP_WIN)
    clear_report(s)
    if subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=64k', 'tmpfs', folder],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print('note: report_on_full_disk skipped: no tmpfs mount here', flush=True)
        return
    try:
        p = s.launch()
        v = s.drive('find-main', START_MS, 'select', 'F', 'click', ID_START, 'wait-box', LONG_SCAN_MS,
                    'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
        check(v['box.text'] == TEXTS[s.lang]['report_unwritten'] + '\r\n' + REPORT_WIN, 'box %r' % v['box.text'])
        s.expect_exit(p)
        check(os.path.isfile(report_unix(s)), 'the report file is still there')
        check(os.path.getsize(report_unix(s)) == 0, 'a partial report of %d bytes' % os.path.getsize(report_unix(s)))
    finally:
        s.wine(['wineserver', '-k'], check_rc=False)
        subprocess.run(['umount', folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# A tree of Hangul folders: each level's name is 13 syllables, 14 units
# with its backslash; 30 levels pass 420 units (1,200 bytes on Linux).
DEEP_HANGUL_NAME = '한국어폴더이름입니다열글자'
DEEP_HANGUL_LEVELS = 30
DEEP_LETTER = 'W'


def deep_hangul_drive(root):
    """The small drive's archive in the deepest folder, and a text file on
    every tenth level: 3 text files and the archive. Made once and kept (the
    mark of a finished tree lies beside it, not on the drive)."""
    def fill(where):
        folder = where
        for level in range(1, DEEP_HANGUL_LEVELS + 1):
            folder = os.path.join(folder, DEEP_HANGUL_NAME)
            os.makedirs(folder)
            if level % 10 == 0:
                with open(os.path.join(folder, '보고서%d.txt' % level), 'w') as f:
                    f.write('level %d\n' % level)
        with zipfile.ZipFile(os.path.join(folder, '압축.zip'), 'w', zipfile.ZIP_STORED) as z:
            z.writestr('readme.txt', 'hello ' * 200)
            z.writestr('data.bin', bytes(range(256)) * 8)
            z.writestr('folder/', b'')
    made_once(root, '.complete', fill, beside=True)


def map_deep_hangul_drive(s):
    folder = os.path.join(s.build, 'e2e-fixtures', 'deep-hangul')
    deep_hangul_drive(folder)
    s.map_drive(DEEP_LETTER, folder)


def case_deep_hangul_folder(s):
    """Every file of the deep tree is counted and its archive read: the
    report is the small drive's, and the folder text shows the real path."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', START_MS, 'select', DEEP_LETTER, 'click', ID_START, 'wait-box', SCAN_MS,
                'text', ID_FOLDER, 'text', ID_SCANNED, 'text', ID_ZIPS, 'text', ID_FILES,
                'box-ok', 'click', ID_OK, 'wait-gone', GONE_MS)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_FILES] == '4', 'files %r' % v['text.%d' % ID_FILES])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(v['text.%d' % ID_SCANNED] == '압축.zip', 'scanned %r' % v['text.%d' % ID_SCANNED])
    # The deepest folder holds no folder: its parent is the last one shown.
    holder = DEEP_LETTER + ':\\' + '\\'.join([DEEP_HANGUL_NAME] * (DEEP_HANGUL_LEVELS - 1))
    check(len(holder) > 400, 'the tree passes the classic limit')
    check(v['text.%d' % ID_FOLDER] == holder, 'folder %r' % v['text.%d' % ID_FOLDER])
    s.expect_exit(p)
    expect_report(s, small_drive_report(s.lang))


CASES = [
    ('scan_to_finished', case_scan_to_finished),
    ('system_folders_of_64bit_windows', case_system_folders_of_64bit_windows),
    ('ok_during_scan', case_ok_during_scan),
    ('close_during_scan', case_close_during_scan),
    ('escape_while_idle', case_escape_while_idle),
    ('about_from_system_menu', case_about_from_system_menu),
    ('about_is_modal_and_dialogs_centred', case_about_is_modal_and_dialogs_centred),
    ('texts_fit_at_every_dpi', case_texts_fit_at_every_dpi),
    ('open_in_viewer', case_open_in_viewer),
    ('open_by_default_verb', case_open_by_default_verb),
    ('report_cannot_be_written', case_report_cannot_be_written),
    ('drive_cannot_be_read', case_drive_cannot_be_read),
    ('markup_report', case_markup_report),
    ('distinct_extensions', case_distinct_extensions),
    ('report_on_full_disk', case_report_on_full_disk),
    ('deep_hangul_folder', case_deep_hangul_folder),
    ('long_entry_names', case_long_entry_names),
]


def build_missing(build, program):
    """Builds what the run needs and BUILD lacks: the driver and the viewer
    recorder (and the program, unless another copy is given). Configures
    BUILD first when it is one of the project's presets' folders and holds
    no build yet."""
    wanted = [('QuorbelDriver', 'QuorbelDriver.exe'), ('ViewerRecorder', 'ViewerRecorder.exe')]
    if not program:
        wanted.insert(0, ('Quorbel', 'Quorbel.exe'))
    missing = [target for target, name in wanted if not os.path.isfile(os.path.join(build, name))]
    if not missing:
        return
    print('note: building %s in %s' % (' '.join(missing), build), flush=True)
    if not os.path.isfile(os.path.join(build, 'CMakeCache.txt')):
        preset = os.path.basename(build)
        if os.path.dirname(build) != os.path.join(SOURCE, 'build') or preset not in ('win32', 'win32-strict'):
            raise SystemExit('run_e2e: %s holds no build; make one with cmake --preset win32' % build)
        subprocess.run(['cmake', '--preset', preset], cwd=SOURCE, stdout=subprocess.DEVNULL, check=True)
    jobs = os.environ.get('QUORBEL_JOBS') or str(os.cpu_count() or 1)
    subprocess.run(['cmake', '--build', build, '-j', jobs, '--target'] + missing, check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', required=True)
    ap.add_argument('--locale', required=True)
    ap.add_argument('--case', action='append')
    ap.add_argument('--program')
    args = ap.parse_args()
    program = os.path.abspath(args.program) if args.program else None
    unknown = set(args.case or []) - {name for name, _ in CASES}
    if unknown:
        ap.error('no case %s; the cases: %s' % (', '.join(sorted(unknown)), ' '.join(name for name, _ in CASES)))
    build = os.path.abspath(args.build)
    build_missing(build, program)
    s = Session(build, args.locale, program)
    selected = [c for c in CASES if not args.case or c[0] in args.case]
    failed = 0
    try:
        s.start()
        for name, run in selected:
            began = time.time()
            try:
                if s.xvfb.poll() is not None:
                    raise Failure('the run lost its display')
                run(s)
                print('PASS %s (%.1f s)' % (name, time.time() - began), flush=True)
                s.forget_programs()
            except (Failure, subprocess.TimeoutExpired) as e:
                failed += 1
                print('FAIL %s (%.1f s): %s' % (name, time.time() - began, e), flush=True)
                print(indented('seen after the failure', s.state()), flush=True)
                # Whatever the case left running goes before the next one.
                s.end_case()
    finally:
        s.stop()
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

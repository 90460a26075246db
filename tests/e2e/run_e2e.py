#!/usr/bin/env python3
"""End-to-end tests of Quorbel.exe under Wine, used as a person would use it.

Each case starts the real program in a Wine prefix of its own (x11 driver) on
a virtual X display started here, maps fixture folders as drives, and works
the dialog through QuorbelDriver.exe (finds the windows, picks a drive, clicks,
presses keys, reads texts and boxes). One run covers one locale:

    run_e2e.py --build BUILD_DIR --locale ko_KR.UTF-8 [--case NAME ...] [--program EXE]

--program runs another copy of Quorbel.exe (an unpacked package) in place of
the build's.

Prints one line per case and exits nonzero when any case failed.
"""
import argparse
import getpass
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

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

    def __init__(self, build, locale, display, program=None):
        self.build = build
        self.locale = locale
        self.lang = 'ko' if locale.startswith('ko') else 'en'
        self.display = display
        # A prefix per language, so that the runs of both can go at once.
        self.prefix = os.path.join(build, 'wineprefix-e2e-' + locale.split('.')[0])
        self.fixtures = os.path.join(build, 'e2e-fixtures', locale.split('.')[0])
        self.exe = program or os.path.join(build, 'Quorbel.exe')
        self.driver = os.path.join(build, 'QuorbelDriver.exe')
        self.recorder = os.path.join(build, 'ViewerRecorder.exe')
        self.xvfb = None
        self.env = dict(os.environ)
        self.env.update({
            'WINEPREFIX': self.prefix, 'WINEDEBUG': '-all', 'DISPLAY': ':%d' % display,
            'WINEDLLOVERRIDES': 'mscoree,mshtml=', 'LC_ALL': locale, 'LANG': locale,
        })

    # -- the display and the prefix --------------------------------------
    def start(self):
        # Another run may take the same free number at the same moment: Xvfb
        # then ends at once, and the next number is tried.
        for _ in range(40):
            self.xvfb = subprocess.Popen(['Xvfb', ':%d' % self.display, '-screen', '0', '1024x768x24', '-nolisten',
                                          'tcp'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            socket = '/tmp/.X11-unix/X%d' % self.display
            for _ in range(200):
                if os.path.exists(socket) or self.xvfb.poll() is not None:
                    break
                time.sleep(0.05)
            if self.xvfb.poll() is None and os.path.exists(socket):
                break
            self.xvfb.kill()
            self.xvfb.wait()
            self.display = free_display(self.display + 1)
            self.env['DISPLAY'] = ':%d' % self.display
        check(self.xvfb.poll() is None and os.path.exists(socket), 'Xvfb did not start')
        self.wine(['wineserver', '-k'], check_rc=False)
        self.make_prefix()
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

    def stop(self):
        self.wine(['wineserver', '-k'], check_rc=False)
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

    def wine(self, argv, check_rc=True, timeout=120):
        r = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=timeout)
        if check_rc and r.returncode != 0:
            raise Failure('%s failed with %d' % (' '.join(argv[:4]), r.returncode))
        return r

    def make_prefix(self):
        ready = os.path.join(self.prefix, '.quorbel-e2e-ready')
        if not os.path.exists(ready):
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
        return subprocess.Popen(['wine', self.exe], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def drive(self, *steps, timeout=120):
        """Runs the driver with the steps; gives what it read as a dict."""
        # Through a file: Wine processes started on the way (services, the
        # desktop) would hold a pipe open long after the driver ends.
        with tempfile.TemporaryFile() as out:
            rc = subprocess.run(['wine', self.driver] + [str(s) for s in steps], env=self.env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                                timeout=timeout).returncode
            out.seek(0)
            text = out.read().decode('utf-8', errors='replace')
        values = {}
        for line in text.splitlines():
            key, _, value = line.partition('=')
            values[key] = unescape(value)
        if rc != 0:
            raise Failure('driver: %s' % values.get('error', text[-300:]))
        return values

    def wait_exit(self, program, seconds=30):
        try:
            return program.wait(seconds)
        except subprocess.TimeoutExpired:
            program.kill()
            raise Failure('the program did not end')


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


def made_once(root, marker, fill):
    """A fixture folder that nothing changes, made once and kept. Both
    languages' runs share it and may start together: it is filled beside
    its place and moved in whole, and the run that comes second keeps the
    first one's."""
    if os.path.exists(os.path.join(root, marker)):
        return
    making = '%s.making-%d' % (root, os.getpid())
    shutil.rmtree(making, ignore_errors=True)
    os.makedirs(making)
    fill(making)
    open(os.path.join(making, marker), 'w').close()
    if not os.path.exists(os.path.join(root, marker)):
        shutil.rmtree(root, ignore_errors=True)
        try:
            os.rename(making, root)
            return
        except OSError:
            pass
    shutil.rmtree(making, ignore_errors=True)
    check(os.path.exists(os.path.join(root, marker)), 'fixture %s was not made' % root)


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
    marker = root + '.complete'
    if os.path.exists(marker):
        return
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    with zipfile.ZipFile(os.path.join(root, 'names.zip'), 'w', zipfile.ZIP_STORED) as z:
        for name, _ in long_names_entries():
            z.writestr(name, b'x')
    with open(os.path.join(root, 'notes.txt'), 'w') as f:
        f.write('not an archive\n')
    open(marker, 'w').close()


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
    v = s.drive('find-main', 60000, 'select', LONG_NAMES_LETTER, 'click', ID_START, 'wait-box', 60000,
                'text', ID_ZIPS, 'text', ID_FILES, 'box-ok', 'click', ID_OK, 'wait-gone', 20000)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(v['text.%d' % ID_FILES] == '2', 'files %r' % v['text.%d' % ID_FILES])
    check(s.wait_exit(p) == 0, 'exit code')
    expect_report(s, counted_report(s.lang, [key for _, key in entries]))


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
    v = s.drive('find-main', 60000, 'controls', 'text', ID_EDIT, 'text', ID_COMBO,
                'select', 'D', 'click', ID_START, 'wait-box', 60000,
                'text', ID_FOLDER, 'text', ID_SCANNED, 'text', ID_ZIPS, 'text', ID_FILES,
                'enabled', ID_START, 'enabled', ID_COMBO, 'enabled', ID_OPEN, 'box-ok',
                'no-box', 300, 'click', ID_OK, 'wait-gone', 20000)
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
    check(s.wait_exit(p) == 0, 'exit code')
    check(os.path.isfile(report_unix(s)), 'the report file exists')
    report = read_bytes(report_unix(s))
    check(report == small_drive_report(s.lang), 'report bytes %r' % report)


def start_long_scan(s):
    clear_report(s)
    p = s.launch()
    s.drive('find-main', 60000, 'select', 'E', 'click', ID_START,
            'wait-disabled', ID_START, 20000, 'wait-text', ID_FILES, '', 20000)
    return p


def case_ok_during_scan(s):
    p = start_long_scan(s)
    v = s.drive('find-main', 5000, 'enabled', ID_START, 'click', ID_OK, 'no-box', 500, 'wait-gone', 20000)
    check(v['enabled.%d' % ID_START] == '0', 'the scan was running')
    check(s.wait_exit(p) == 0, 'exit code')
    check(os.path.isfile(report_unix(s)), 'the report file exists after OK')
    # What was gathered before the stop: the long drive holds no archive.
    report = read_bytes(report_unix(s))
    check(report == no_items_report(s.lang), 'report after OK %r' % report)


def case_close_during_scan(s):
    p = start_long_scan(s)
    v = s.drive('find-main', 5000, 'enabled', ID_START, 'close', 'no-box', 500, 'wait-gone', 20000)
    check(v['enabled.%d' % ID_START] == '0', 'the scan was running')
    check(s.wait_exit(p) == 0, 'exit code')
    check(os.path.isfile(report_unix(s)), 'the report file exists after close')
    check(os.path.getsize(report_unix(s)) == 0, 'the report is empty after close')


def case_escape_while_idle(s):
    p = s.launch()
    s.drive('find-main', 60000, 'key', VK_ESCAPE, 'wait-gone', 20000)
    check(s.wait_exit(p) == 0, 'exit code')


def case_about_from_system_menu(s):
    p = s.launch()
    t = TEXTS[s.lang]
    v = s.drive('find-main', 60000, 'sysmenu-last', 'dialog', t['about_caption'], 20000, 'close', 'wait-gone', 20000)
    texts = [c.split('|', 2)[2] for k, c in sorted(v.items()) if k.startswith('dialog.control.')]
    check(t['about_version'] in texts, 'About texts %r' % texts)
    check('Copyright (C) 2026 Quorbel' in texts and t['ok'] in texts, 'About texts %r' % texts)
    check(s.wait_exit(p) == 0, 'exit code')


def case_open_in_viewer(s):
    recorded = s.unix_path(RECORDER_DIR_WIN + '\\recorded.txt')
    probe = os.path.join(s.appdata(), 'qorbeltp.html')
    for path in (recorded, probe):
        if os.path.exists(path):
            os.remove(path)
    p = s.launch()
    s.drive('find-main', 60000, 'click', ID_OPEN)
    deadline = time.time() + 30
    while not os.path.exists(recorded) and time.time() < deadline:
        time.sleep(0.1)
    check(os.path.exists(recorded), 'the viewer was not started')
    with open(recorded, encoding='utf-8') as f:
        got = dict(line.rstrip('\n').partition('=')[::2] for line in f)
    check(got.get('argc') == '2', 'viewer arguments %r' % got)
    check(got.get('arg1') == REPORT_WIN, 'viewer argument %r' % got.get('arg1'))
    s.drive('find-main', 5000, 'close', 'wait-gone', 20000)
    check(s.wait_exit(p) == 0, 'exit code')
    check(not os.path.exists(probe), 'the probe file made by this launch was removed')


def case_report_cannot_be_written(s):
    clear_report(s)
    os.makedirs(report_unix(s))  # a folder where the report file should go
    try:
        p = s.launch()
        v = s.drive('find-main', 60000, 'select', 'D', 'click', ID_START, 'wait-box', 60000,
                    'text', ID_FILES, 'box-ok', 'close', 'wait-gone', 20000)
        check(v['box.text'] == TEXTS[s.lang]['report_unwritten'] + '\r\n' + REPORT_WIN, 'box %r' % v['box.text'])
        check(v['text.%d' % ID_FILES] == '3', 'the scan still counted: %r' % v['text.%d' % ID_FILES])
        check(s.wait_exit(p) == 0, 'exit code')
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
    v = s.drive('find-main', 60000, 'rect', 'workarea', 'main-state', 'before',
                'sysmenu-last', 'window', caption, 20000, 'main-state', 'open',
                'dialog', caption, 20000, 'main-state', 'after')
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
    s.drive('find-main', 5000, 'close', 'wait-gone', 20000)
    check(s.wait_exit(p) == 0, 'exit code')


def case_markup_report(s):
    """A report far larger than the 32-bit program could hold at once."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', 60000, 'select', 'F', 'click', ID_START, 'wait-box', 400000,
                'text', ID_ZIPS, 'box-ok', 'click', ID_OK, 'wait-gone', 20000, timeout=480)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(s.wait_exit(p) == 0, 'exit code')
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
        v = s.drive('find-main', 60000, 'select', letter, 'click', ID_START, 'wait-box', 400000,
                    'box-ok', 'click', ID_OK, 'wait-gone', 20000, timeout=480)
        check(v['box.text'] == 'Finished', '%s: box %r' % (name, v['box.text']))
        check(s.wait_exit(p) == 0, '%s: exit code' % name)
        expect_report(s, once_each_report(s.lang, ['.' + n.rsplit('.', 1)[1] for n in names]))


def case_drive_cannot_be_read(s):
    """A missing drive and one that is a file are said; an empty one finishes."""
    unread = TEXTS[s.lang]['drive_unread'] + '\r\n'
    for letter, box in (('G', 'Finished'), ('Q', unread + 'Q:'), ('H', unread + 'H:')):
        clear_report(s)
        p = s.launch()
        v = s.drive('find-main', 60000, 'select', letter, 'click', ID_START, 'wait-box', 60000,
                    'enabled', ID_START, 'box-ok', 'click', ID_OK, 'wait-gone', 20000)
        check(v['box.text'] == box, 'drive %s: box %r' % (letter, v['box.text']))
        check(v['enabled.%d' % ID_START] == '1', 'drive %s: Start enabled again' % letter)
        check(s.wait_exit(p) == 0, 'drive %s: exit code' % letter)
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
        v = s.drive('find-main', 60000, 'select', 'F', 'click', ID_START, 'wait-box', 400000,
                    'box-ok', 'click', ID_OK, 'wait-gone', 20000, timeout=480)
        check(v['box.text'] == TEXTS[s.lang]['report_unwritten'] + '\r\n' + REPORT_WIN, 'box %r' % v['box.text'])
        check(s.wait_exit(p) == 0, 'exit code')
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
    marker = root + '.complete'
    if os.path.exists(marker):
        return
    shutil.rmtree(root, ignore_errors=True)
    folder = root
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
    open(marker, 'w').close()


def map_deep_hangul_drive(s):
    folder = os.path.join(s.build, 'e2e-fixtures', 'deep-hangul')
    deep_hangul_drive(folder)
    s.map_drive(DEEP_LETTER, folder)


def case_deep_hangul_folder(s):
    """Every file of the deep tree is counted and its archive read: the
    report is the small drive's, and the folder text shows the real path."""
    clear_report(s)
    p = s.launch()
    v = s.drive('find-main', 60000, 'select', DEEP_LETTER, 'click', ID_START, 'wait-box', 60000,
                'text', ID_FOLDER, 'text', ID_SCANNED, 'text', ID_ZIPS, 'text', ID_FILES,
                'box-ok', 'click', ID_OK, 'wait-gone', 20000)
    check(v['box.text'] == 'Finished', 'box %r' % v['box.text'])
    check(v['text.%d' % ID_FILES] == '4', 'files %r' % v['text.%d' % ID_FILES])
    check(v['text.%d' % ID_ZIPS] == '1', 'zips %r' % v['text.%d' % ID_ZIPS])
    check(v['text.%d' % ID_SCANNED] == '압축.zip', 'scanned %r' % v['text.%d' % ID_SCANNED])
    # The deepest folder holds no folder: its parent is the last one shown.
    holder = DEEP_LETTER + ':\\' + '\\'.join([DEEP_HANGUL_NAME] * (DEEP_HANGUL_LEVELS - 1))
    check(len(holder) > 400, 'the tree passes the classic limit')
    check(v['text.%d' % ID_FOLDER] == holder, 'folder %r' % v['text.%d' % ID_FOLDER])
    check(s.wait_exit(p) == 0, 'exit code')
    expect_report(s, small_drive_report(s.lang))


CASES = [
    ('scan_to_finished', case_scan_to_finished),
    ('ok_during_scan', case_ok_during_scan),
    ('close_during_scan', case_close_during_scan),
    ('escape_while_idle', case_escape_while_idle),
    ('about_from_system_menu', case_about_from_system_menu),
    ('about_is_modal_and_dialogs_centred', case_about_is_modal_and_dialogs_centred),
    ('open_in_viewer', case_open_in_viewer),
    ('report_cannot_be_written', case_report_cannot_be_written),
    ('drive_cannot_be_read', case_drive_cannot_be_read),
    ('markup_report', case_markup_report),
    ('distinct_extensions', case_distinct_extensions),
    ('report_on_full_disk', case_report_on_full_disk),
    ('deep_hangul_folder', case_deep_hangul_folder),
    ('long_entry_names', case_long_entry_names),
]


def free_display(first=90):
    for n in range(first, first + 40):
        if not os.path.exists('/tmp/.X%d-lock' % n) and not os.path.exists('/tmp/.X11-unix/X%d' % n):
            return n
    raise Failure('no free X display number')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', required=True)
    ap.add_argument('--locale', required=True)
    ap.add_argument('--case', action='append')
    ap.add_argument('--program')
    args = ap.parse_args()
    program = os.path.abspath(args.program) if args.program else None
    s = Session(os.path.abspath(args.build), args.locale, free_display(), program)
    selected = [c for c in CASES if not args.case or c[0] in args.case]
    failed = 0
    try:
        s.start()
        for name, run in selected:
            began = time.time()
            try:
                run(s)
                print('PASS %s (%.1f s)' % (name, time.time() - began), flush=True)
            except (Failure, subprocess.TimeoutExpired) as e:
                failed += 1
                print('FAIL %s: %s' % (name, e), flush=True)
                # Whatever the case left running goes before the next one.
                s.wine(['wineserver', '-k'], check_rc=False)
    finally:
        s.stop()
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

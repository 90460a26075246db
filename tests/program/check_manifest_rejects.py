#!/usr/bin/env python3
"""Runs the manifest check on copies of the built program whose manifest was
changed in place, byte for byte of the same length (so the resource table
still leads to it), and wants each copy refused with the reason:

    check_manifest_rejects.py PROGRAM VERSION

The unchanged copy must pass, so that a refusal comes from the change.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, 'check_manifest.py')

VISTA = b'{e2011457-1546-43c5-a5fe-008deee3d3f0}'
SETTINGS_2005 = b'http://schemas.microsoft.com/SMI/2005/WindowsSettings'
SETTINGS_2016 = b'http://schemas.microsoft.com/SMI/2016/WindowsSettings'

DPI_AWARE = b'<dpiAware xmlns="' + SETTINGS_2005 + b'">true</dpiAware>'


def commented_out(element):
    """An XML comment of the element's length, in its place."""
    return b'<!--' + b' ' * (len(element) - 7) + b'-->'


# (what is wrong, the bytes replaced wherever they are, their replacement, the
# reason to be given)
CASES = [
    ('no dpiAware', DPI_AWARE, commented_out(DPI_AWARE), 'dpiAware is []'),
    ('no dpiAwareness', b'dpiAwareness', b'dpiAwarenesX', 'dpiAwareness is []'),
    ('dpiAwareness without per-monitor v2', b'>PerMonitorV2, System<', b'>PerMonitor,   System<',
     "dpiAwareness is ['PerMonitor,   System']"),
    ('dpiAwareness falling back to unaware', b'>PerMonitorV2, System<', b'>PerMonitorV2,Unaware<',
     "dpiAwareness is ['PerMonitorV2,Unaware']"),
    ('dpiAwareness in the namespace of 2005', b'<dpiAwareness xmlns="' + SETTINGS_2016,
     b'<dpiAwareness xmlns="' + SETTINGS_2005, 'dpiAwareness is []'),
    ('no longPathAware', b'longPathAware', b'longPathAwarX', 'longPathAware is []'),
    ('dpiAware not true', b'>true</dpiAware>', b'>no  </dpiAware>', "dpiAware is ['no']"),
    ('longPathAware not true', b'>true</longPathAware>', b'>no  </longPathAware>', "longPathAware is ['no']"),
    ('dpiAware in the namespace of 2016', b'<dpiAware xmlns="' + SETTINGS_2005,
     b'<dpiAware xmlns="' + SETTINGS_2016, 'dpiAware is []'),
    ('no Windows Vista', VISTA, VISTA.replace(b'e2011457', b'e2011458'), 'Windows Vista is not declared supported'),
    ('uiAccess', b'uiAccess="false"', b'uiAccess="true" ', 'requestedExecutionLevel'),
    ('a dependency', b'<description>Quorbel</description>', b'<dependency>Quorbel  </dependency>',
     'depends on another assembly'),
    ('not well-formed', b'</assembly>', b'</assemblx>', 'no well-formed XML'),
]


def run_check(program, version):
    r = subprocess.run([sys.executable, CHECK, program, version], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return r.returncode, r.stdout.decode('utf-8', errors='replace')


def main():
    if len(sys.argv) != 3:
        raise SystemExit('usage: check_manifest_rejects.py PROGRAM VERSION')
    program, version = sys.argv[1:]
    with open(program, 'rb') as f:
        original = f.read()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(program))
        shutil.copyfile(program, copy)
        rc, out = run_check(copy, version)
        if rc != 0:
            failures.append('the unchanged program is refused:\n' + out)
        rc, out = run_check(copy, version + '.9')
        if rc == 0 or 'assemblyIdentity' not in out:
            failures.append('another version is taken (exit %d):\n%s' % (rc, out))
        for name, old, new, reason in CASES:
            assert len(old) == len(new), name
            if old not in original:
                failures.append('%s: %r is not in the program' % (name, old))
                continue
            with open(copy, 'wb') as f:
                f.write(original.replace(old, new))
            rc, out = run_check(copy, version)
            if rc == 0:
                failures.append('%s: taken:\n%s' % (name, out))
            elif reason not in out:
                failures.append('%s: refused, but not for %r:\n%s' % (name, reason, out))
            else:
                print('refused, %s: %s' % (name, out.strip().splitlines()[0]))
    for failure in failures:
        print('FAIL ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

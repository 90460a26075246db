#!/usr/bin/env python3
"""Reads the application manifest back from the built program:

    check_manifest.py PROGRAM VERSION

Walks the PE file's resource section to the RT_MANIFEST (24) resources and
wants exactly one, number 1 (the one the loader applies to a process; a
second, such as a tool chain's default manifest, would be ambiguous), then
checks what it declares: well-formed XML, the program's identity at VERSION
for x86, asInvoker, every Windows from Vista to 10/11 as supported, DPI
awareness (per-monitor v2, falling back to system DPI where v2 is unknown,
and system DPI for the systems before Windows 10 1607), long paths, and no
dependency on another assembly (the common controls' version 6 would change
the look the dialogs are laid out for).
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
ASM_V1 = '{urn:schemas-microsoft-com:asm.v1}'
ASM_V3 = '{urn:schemas-microsoft-com:asm.v3}'
COMPATIBILITY = '{urn:schemas-microsoft-com:compatibility.v1}'
SETTINGS_2005 = '{http://schemas.microsoft.com/SMI/2005/WindowsSettings}'
SETTINGS_2016 = '{http://schemas.microsoft.com/SMI/2016/WindowsSettings}'
SUPPORTED_OS = {
    '{e2011457-1546-43c5-a5fe-008deee3d3f0}': 'Windows Vista',
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}': 'Windows 7',
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}': 'Windows 8',
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}': 'Windows 8.1',
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}': 'Windows 10 and 11',
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


class Pe:
    """The parts of a 32-bit PE file that lead to its resources."""

    def __init__(self, data):
        self.data = data
        header = struct.unpack_from('<I', data, 0x3C)[0]
        if data[header:header + 4] != b'PE\0\0':
            raise SystemExit('manifest check: not a PE file')
        sections, optional_size = struct.unpack_from('<H12xH', data, header + 6)
        optional = header + 24
        if struct.unpack_from('<H', data, optional)[0] != 0x10B:
            raise SystemExit('manifest check: not a 32-bit program')
        # The data directories start 96 bytes into PE32's optional header;
        # the resource table is the third.
        self.resource_rva, self.resource_size = struct.unpack_from('<II', data, optional + 96 + 2 * 8)
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from('<IIII', data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit('manifest check: address 0x%x is in no section' % rva)

    def directory(self, at):
        """The entries of the resource directory at `at` (from the section's
        start): (name, is_directory, offset); a name is a number or a text."""
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from('<HH', self.data, base + at + 12)
        entries = []
        for i in range(named + numbered):
            name, target = struct.unpack_from('<II', self.data, base + at + 16 + 8 * i)
            if name & 0x80000000:
                length = struct.unpack_from('<H', self.data, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                name = self.data[start:start + 2 * length].decode('utf-16-le')
            entries.append((name, bool(target & 0x80000000), target & 0x7FFFFFFF))
        return entries

    def data_entry(self, at):
        rva, size = struct.unpack_from('<II', self.data, self.offset(self.resource_rva) + at)
        start = self.offset(rva)
        return self.data[start:start + size]


def manifests(pe):
    """Every RT_MANIFEST resource as (name, language, bytes)."""
    if pe.resource_size == 0:
        return []
    found = []
    for type_name, is_dir, at in pe.directory(0):
        if type_name != RT_MANIFEST or not is_dir:
            continue
        for name, name_is_dir, name_at in pe.directory(at):
            for language, _, data_at in pe.directory(name_at) if name_is_dir else []:
                found.append((name, language, pe.data_entry(data_at)))
    return found


def check_manifest(text, version):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        # Windows refuses to start a program whose manifest does not parse.
        check(False, 'the manifest is no well-formed XML: %s' % e)
        return
    check(root.tag == ASM_V1 + 'assembly' and root.get('manifestVersion') == '1.0',
          'the root is %s manifestVersion=%s' % (root.tag, root.get('manifestVersion')))

    identity = root.find(ASM_V1 + 'assemblyIdentity')
    if check(identity is not None, 'no assemblyIdentity'):
        found = {k: identity.get(k) for k in ('type', 'name', 'version', 'processorArchitecture')}
        want = {'type': 'win32', 'name': 'Quorbel', 'version': version, 'processorArchitecture': 'x86'}
        check(found == want, 'assemblyIdentity %r, want %r' % (found, want))

    levels = [(e.get('level'), e.get('uiAccess')) for e in root.iter(ASM_V3 + 'requestedExecutionLevel')]
    check(levels == [('asInvoker', 'false')], 'requestedExecutionLevel %r' % levels)
    trust = root.find('%strustInfo/%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel' %
                      (ASM_V3, ASM_V3, ASM_V3, ASM_V3))
    check(trust is not None, 'requestedExecutionLevel not under trustInfo/security/requestedPrivileges')

    supported = [e.get('Id') for e in root.findall('%scompatibility/%sapplication/%ssupportedOS' %
                                                   (COMPATIBILITY, COMPATIBILITY, COMPATIBILITY))]
    for guid, system in SUPPORTED_OS.items():
        check(guid in supported, '%s is not declared supported' % system)
    check(len(supported) == len(set(supported)) and set(supported) <= set(SUPPORTED_OS),
          'supportedOS entries %r' % supported)

    settings = '%sapplication/%swindowsSettings/' % (ASM_V3, ASM_V3)
    for tag, want in ((SETTINGS_2005 + 'dpiAware', 'true'), (SETTINGS_2016 + 'longPathAware', 'true')):
        values = [(e.text or '').strip() for e in root.findall(settings + tag)]
        check(values == [want], '%s is %r, want [%r]' % (tag, values, want))
    # Windows takes the first mode of the list that it knows. The dialogs do
    # not handle a DPI change themselves: after per-monitor v2 (which scales
    # them) comes system DPI, never per-monitor v1 (which scales nothing).
    values = [(e.text or '').strip() for e in root.findall(settings + SETTINGS_2016 + 'dpiAwareness')]
    modes = [[mode.strip().lower() for mode in value.split(',')] for value in values]
    check(modes == [['permonitorv2', 'system']], '%sdpiAwareness is %r, want [%r]' %
          (SETTINGS_2016, values, 'PerMonitorV2, System'))

    check(root.find(ASM_V1 + 'dependency') is None and not list(root.iter(ASM_V1 + 'dependentAssembly')),
          'the manifest depends on another assembly (common controls 6?)')


def main():
    if len(sys.argv) != 3:
        raise SystemExit('usage: check_manifest.py PROGRAM VERSION')
    program, version = sys.argv[1:]
    with open(program, 'rb') as f:
        pe = Pe(f.read())
    found = manifests(pe)
    if check([(n, l) for n, l, _ in found if n == 1] and len(found) == 1,
             'want one RT_MANIFEST resource, number 1; found %r' % [(n, l) for n, l, _ in found]):
        check_manifest(found[0][2], version)
    for f in failures:
        print('manifest check: ' + f)
    if failures:
        sys.exit(1)
    print('manifest check: one manifest, as declared')


if __name__ == '__main__':
    main()

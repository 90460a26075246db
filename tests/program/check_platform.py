"""Rules of platform/ that no compiler checks:
- every constant that a facility header defines under a system name is in
  platform/win32/ConstantsCheck.cpp, which compares it with <windows.h> (or
  says there why it cannot be compared);
- the program's sources name wchar_t only in platform/win32/WideCast.h;
- no file of platform/ includes one that includes it back: taking each
  header together with the .cpp of the same name, the includes form no loop.
Prints each breach; exit status 1 when there is one."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
breaches = []


def read(path):
    return path.read_text(encoding="utf-8")


def without_comments(text):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)


# Constants.
check = read(root / "platform/win32/ConstantsCheck.cpp")
named = set(re.findall(r"\b[A-Z][A-Z0-9_]+\b", check))
for header in sorted((root / "platform").glob("*.h")):
    for statement in re.findall(r"\b(?:constexpr|const)\b[^;{}]*;", without_comments(read(header))):
        for name in re.findall(r"\b([A-Z][A-Z0-9_]{2,})\s*=(?!=)", statement):
            if name not in named:
                breaches.append(f"{header.relative_to(root)}: {name} is not in platform/win32/ConstantsCheck.cpp")

# wchar_t: the program's sources, not the test programs' own Windows code.
program = [p for folder in ("app", "engine", "archive", "platform") for p in (root / folder).rglob("*")
           if p.suffix in (".cpp", ".h") and "testing" not in p.parts]
for source in sorted(program):
    if source.relative_to(root).as_posix() == "platform/win32/WideCast.h":
        continue
    if re.search(r"\bwchar_t\b", without_comments(read(source))):
        breaches.append(f"{source.relative_to(root)} names wchar_t (only platform/win32/WideCast.h may)")

# Loops among the units of platform/: a header and the .cpp of its name.
units = {}
for source in (root / "platform").glob("*.[ch]*"):
    if source.suffix not in (".cpp", ".h"):
        continue
    unit = units.setdefault(source.stem, set())
    for included in re.findall(r'#include "platform/(\w+)\.h"', read(source)):
        if included != source.stem:
            unit.add(included)


def loop_from(start):
    path, seen = [start], set()

    def visit(unit):
        for nxt in sorted(units.get(unit, ())):
            if nxt == start:
                return path + [start]
            if nxt in seen:
                continue
            seen.add(nxt)
            path.append(nxt)
            found = visit(nxt)
            if found:
                return found
            path.pop()
        return None

    return visit(start)


reported = set()
for unit in sorted(units):
    found = loop_from(unit)
    if found and frozenset(found) not in reported:
        reported.add(frozenset(found))
        breaches.append("platform/ includes in a loop: " + " -> ".join(found))

if breaches:
    print("\n".join(breaches))
    sys.exit(1)
print("platform/: every constant checked, wchar_t only in WideCast.h, no include loop")

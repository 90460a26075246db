"""Every constant that a facility header in platform/ defines under a system
name must be in platform/win32/ConstantsCheck.cpp, which compares it with
<windows.h> (or says there why it cannot be compared)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
check = (root / "platform/win32/ConstantsCheck.cpp").read_text(encoding="utf-8")
named = set(re.findall(r"\b[A-Z][A-Z0-9_]+\b", check))
missing = []
for header in sorted((root / "platform").glob("*.h")):
    text = header.read_text(encoding="utf-8")
    # Each constexpr or const definition, up to its semicolon: every NAME = in it.
    for statement in re.findall(r"\b(?:constexpr|const)\b[^;{}]*;", text):
        for name in re.findall(r"\b([A-Z][A-Z0-9_]{2,})\s*=(?!=)", statement):
            if name not in named:
                missing.append(f"{header.relative_to(root)}: {name}")
if missing:
    print("not in platform/win32/ConstantsCheck.cpp:\n  " + "\n  ".join(missing))
    sys.exit(1)
print("every constant of platform/*.h is checked")

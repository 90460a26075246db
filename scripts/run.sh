#!/usr/bin/env bash
# Installs what is missing, builds Quorbel.exe and starts it under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"
echo "Quorbel.exe is not built yet: the program's dialog comes next." >&2
exit 1

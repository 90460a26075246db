#!/usr/bin/env bash
# Lays out every tracked C++ source as .clang-format says; with --check it
# changes nothing and fails, naming the lines, when a file is not laid out so.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mode=(-i)
if [ "${1:-}" = --check ]; then mode=(--dry-run -Werror); fi
git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp' '*.c' | xargs -0 -r clang-format "${mode[@]}"

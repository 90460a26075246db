#!/usr/bin/env bash
# Ends the build prefix's server and every Wine process in it, after a test run.
set -euo pipefail
export WINEPREFIX=${1:?prefix folder}
wineserver -k >/dev/null 2>&1 || true

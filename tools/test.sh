#!/usr/bin/env bash
# Builds the editor and its tests, then runs every test. The widget tests need no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh tests
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

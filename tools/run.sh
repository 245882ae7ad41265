#!/usr/bin/env bash
# Builds everything, then starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
echo "The editor's window is not built yet: this build holds the structure core and its tests."

#!/usr/bin/env bash
# Builds everything, then starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec build/app/tessaform

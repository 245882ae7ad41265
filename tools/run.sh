#!/usr/bin/env bash
# Builds the editor alone (no tests, no benchmarks), then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh program
exec build/app/tessaform "$@"

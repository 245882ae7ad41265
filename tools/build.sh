#!/usr/bin/env bash
# Configures and builds into build/: `build.sh program` the editor alone,
# `build.sh tests` the editor and its tests, with no argument the benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
scope=${1:-all}
tests=ON
benchmarks=ON
target=()
case "$scope" in
  program) tests=OFF; benchmarks=OFF; target=(--target tessaform) ;;
  tests) benchmarks=OFF ;;
esac
bash tools/install-deps.sh "$scope"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSAFORM_BUILD_TESTS="$tests" -DTESSAFORM_BUILD_BENCHMARKS="$benchmarks" >/dev/null
cmake --build build "${target[@]}" --parallel "$(nproc)"

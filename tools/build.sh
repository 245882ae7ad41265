#!/usr/bin/env bash
# Configures and builds into build/: `build.sh program` the editor alone, with no
# argument the tests and benchmarks as well.
set -euo pipefail
cd "$(dirname "$0")/.."
scope=${1:-all}
tests=ON
target=()
if [[ "$scope" == program ]]; then
  tests=OFF
  target=(--target tessaform)
fi
bash tools/install-deps.sh "$scope"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAFORM_BUILD_TESTS="$tests" >/dev/null
cmake --build build "${target[@]}" --parallel "$(nproc)"

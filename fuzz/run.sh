#!/usr/bin/env bash
# Builds one fuzz target with clang under AddressSanitizer and runs it.
# Usage: fuzz/run.sh NAME [SECONDS [LIBFUZZER_OPTION...]]   (NAME as in fuzz/CMakeLists.txt)
# e.g. fuzz/run.sh inchi_text 1800 -fork=1 -ignore_crashes=1 goes on past each finding.
# Crashes and leaks land in build-fuzz/artifacts/NAME/, new inputs in build-fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"
seconds="${2:-600}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSAFORM_BUILD_FUZZERS=ON -DTESSAFORM_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_${name}" --parallel 3
mkdir -p "build-fuzz/corpus/${name}" "build-fuzz/artifacts/${name}"
dictionary=()
if [[ -f "fuzz/${name}.dict" ]]; then
  dictionary=("-dict=fuzz/${name}.dict")
fi
exec "build-fuzz/fuzz/fuzz_${name}" "build-fuzz/corpus/${name}" "fuzz/seeds/${name}" \
  "${dictionary[@]}" -max_total_time="${seconds}" -timeout=10 \
  -artifact_prefix="build-fuzz/artifacts/${name}/" -print_final_stats=1 "${@:3}"

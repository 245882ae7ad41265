#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs them:
#   tools/fuzz.sh seeds                       every target once over each of its seeds
#   tools/fuzz.sh run NAME [SECONDS [OPT...]]  fuzz one target (NAME as in fuzz/CMakeLists.txt)
# e.g. tools/fuzz.sh run cml 600 -fork=1 -ignore_crashes=1 goes on past each finding.
# A run keeps what it found in build-fuzz/corpus/NAME/ and its crashes in build-fuzz/artifacts/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-seeds}"

bash tools/install-deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSAFORM_BUILD_FUZZERS=ON -DTESSAFORM_BUILD_TESTS=OFF -DTESSAFORM_BUILD_BENCHMARKS=OFF >/dev/null

targets=()
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  targets+=("$name")
done

case "$mode" in
  seeds)
    cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    for name in "${targets[@]}"; do
      seeds=(fuzz/seeds/"${name}"/*)
      # Files rather than a folder: libFuzzer then runs each input once and stops.
      if ! "build-fuzz/fuzz/fuzz_${name}" -timeout=10 "${seeds[@]}" >"$log" 2>&1; then
        cat "$log"
        echo "fuzz_${name} failed on one of its seeds" >&2
        exit 1
      fi
      echo "fuzz_${name}: ${#seeds[@]} seeds, no finding"
    done
    ;;
  run)
    name="$2"
    seconds="${3:-600}"
    cmake --build build-fuzz --parallel "$(nproc)" --target "fuzz_${name}"
    mkdir -p "build-fuzz/corpus/${name}" "build-fuzz/artifacts/${name}"
    dictionary=()
    [[ -f "fuzz/${name}.dict" ]] && dictionary=("-dict=fuzz/${name}.dict")
    exec "build-fuzz/fuzz/fuzz_${name}" "build-fuzz/corpus/${name}" "fuzz/seeds/${name}" \
      "${dictionary[@]}" -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="build-fuzz/artifacts/${name}/" -print_final_stats=1 "${@:4}"
    ;;
  *)
    echo "usage: tools/fuzz.sh seeds | run NAME [SECONDS [LIBFUZZER_OPTION...]]" >&2
    exit 2
    ;;
esac

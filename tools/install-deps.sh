#!/usr/bin/env bash
# Installs the Debian 12 packages that Tessaform's build, program and tests use:
# `install-deps.sh program` only those the editor needs; with no argument also the
# test and benchmark libraries, Open Babel, the CML sample data the format tests
# read, the real molecules (RDKit's data files) the shortcut tests run over, and the
# German locale the writers' tests use; `install-deps.sh fuzz` the
# editor's packages and clang with its sanitizer and libFuzzer runtimes, which
# only the fuzz targets need. It does nothing when all of
# that is present, and installs nothing on a system without dpkg and apt: there
# CMake names whatever is missing.
set -euo pipefail

program_packages=(cmake ninja-build g++ librdkit-dev libinchi-dev libboost-dev qt6-base-dev)
test_packages=(libgtest-dev libbenchmark-dev openbabel chemical-structures-data rdkit-data locales clang-format)
fuzz_packages=(clang libclang-rt-14-dev)

scope="${1:-all}"
with_tests=true
[[ "$scope" == program || "$scope" == fuzz ]] && with_tests=false

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

if command -v dpkg-query >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
  packages=("${program_packages[@]}")
  $with_tests && packages+=("${test_packages[@]}")
  [[ "$scope" == fuzz ]] && packages+=("${fuzz_packages[@]}")
  missing=()
  for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

# The writers' tests also run under a German numeric locale, whose decimal comma
# must never reach a file; the test skips itself where the locale cannot be made.
if $with_tests && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
fi

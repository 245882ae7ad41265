#!/usr/bin/env bash
# Installs the Debian 12 packages Tessaform builds, tests and runs with; quiet and
# quick when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  librdkit-dev libinchi-dev libinchi-bin libboost-dev
  qt6-base-dev fonts-inter
  libgtest-dev libbenchmark-dev
  openbabel chemical-structures-data
  xvfb xauth
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The writers' tests also run under a German numeric locale, whose decimal comma
# must never reach a file; the test skips itself where the locale cannot be made.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
fi

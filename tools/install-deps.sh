#!/usr/bin/env bash
# Installs the Debian 12 packages Tessaform builds, tests and runs with; quiet and
# quick when they are all present already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  librdkit-dev libinchi-dev libinchi-bin libboost-dev
  qt6-base-dev fonts-inter
  libgtest-dev libbenchmark-dev
  xvfb xauth
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Silent when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  libsqlite3-dev libsodium-dev libjpeg-dev zlib1g-dev libbenchmark-dev
  dict-freedict-eng-tur
  xvfb xauth xdotool fonts-dejavu-core fonts-liberation2 adwaita-icon-theme
  poppler-utils
  # The fuzz targets (built on request with clang and its sanitizer runtimes).
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

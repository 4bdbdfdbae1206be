#!/usr/bin/env bash
# Installs the Debian packages that are missing for building (and, with "test", for testing) the game.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libjpeg62-turbo-dev libx11-dev)
if [[ "${1:-}" == "test" ]]; then
    packages+=(libgtest-dev libgmock-dev xvfb openbox xdotool x11-utils imagemagick wmctrl
               lintian appstream mandoc groff-base dpkg-dev file debootstrap
               desktop-file-utils clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]} (run as root)" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

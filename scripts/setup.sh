#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# it only asks apt when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libstb-dev
  libglfw3-dev libepoxy-dev libgl1-mesa-dri xvfb xauth
  libtinygltf-dev
  timgm6mb-soundfont
  libsdl2-dev
  clang libclang-rt-14-dev
  libfluidsynth-dev libsndfile1-dev
  libcurl4-openssl-dev nlohmann-json3-dev libarchive-dev libssl-dev libimgui-dev
  fonts-dejavu-core ca-certificates x11-apps xdotool
  libsodium-dev
  glslang-tools
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"

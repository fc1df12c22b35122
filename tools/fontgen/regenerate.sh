#!/usr/bin/env bash
# Rebuilds the UI font atlases (assets/fonts/*.png) and the glyph and kerning
# tables compiled into the game (src/render/Font*.cpp) from the Debian font
# packages installed below (only this tool needs them). Commit the output; never edit it.
# The result depends only on the font package and FreeType versions.
#   tools/fontgen/regenerate.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-fontgen}
"$top/scripts/setup.sh"
fontPackages=(libfreetype-dev fonts-noto-core fonts-league-spartan fonts-dotgothic16)
if ! dpkg-query -W "${fontPackages[@]}" >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${fontPackages[@]}"
fi
"$top/scripts/build.sh" "$build" -- tevak2_fontgen
mkdir -p "$top/assets/fonts"
"$top/$build/tools/tevak2_fontgen" /usr/share/fonts "$top/assets/fonts" "$top/src/render"

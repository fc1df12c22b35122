#!/usr/bin/env bash
# Sets up a fresh machine, builds tevak2 with its four small games and its launcher
# (whose seed build is this game) and starts the game in a window. Without a
# display it runs a capture under a virtual one instead and prints the path of
# the picture. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_DEBUG_INFO=lines -- tevak2 tevak7 tevak8 tevak6 tevak5 tevak2-launcher
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/tevak2 "$@"
fi
shot="$PWD/build/run-capture.png"
xvfb-run -a build/tevak2 --screenshot "$shot" --frames 120 "$@"
echo "$shot"

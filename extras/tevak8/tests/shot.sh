#!/bin/sh
# Writes one screenshot with no display at all (the screenshot mode never starts SDL),
# then checks that the PNG decodes at the right size and is not blank.
# usage: shot.sh GAME SHOT_CHECK OUT.png WIDTH HEIGHT [game arguments...]
set -eu
game=$1 check=$2 out=$3 width=$4 height=$5
shift 5
mkdir -p "$(dirname "$out")"
rm -f "$out"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none SDL_AUDIODRIVER=none \
  "$game" --screenshot "$out" --res "${width}x${height}" "$@"
"$check" "$out" "$width" "$height"

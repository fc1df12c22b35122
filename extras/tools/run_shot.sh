#!/bin/sh
# Runs a small game once to write a screenshot, without a display or sound, in a
# scratch folder with its own XDG_DATA_HOME, then checks the BMP and writes a PNG.
# SDL's software renderer draws the frame into a plain window surface: GL on a CPU
# rasteriser is many times slower.
# usage: run_shot.sh GAME SHOT_CHECK OUT_DIR NAME WIDTH HEIGHT [game arguments...]
set -eu
game=$1 check=$2 out=$3 name=$4 width=$5 height=$6
shift 6
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -f "$out/$name.bmp" "$out/$name.png"
(cd "$scratch" && SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$scratch/xdg" \
  "$game" --screenshot "$out/$name.bmp" "$@")
"$check" "$out/$name.bmp" "$width" "$height" "$out/$name.png"

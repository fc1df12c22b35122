#!/bin/sh
# Runs the race in a window on the display the tests run under, with SDL's software
# renderer, and checks the exit status and how often "Audio unavailable" was said.
# usage: window_run.sh GAME AUDIO_DRIVER EXPECTED_AUDIO_LINES [game arguments...]
set -u
game=$1 driver=$2 expected=$3
shift 3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
SDL_AUDIODRIVER=$driver SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$game" "$@" 2>"$log"
status=$?
cat "$log" >&2
lines=$(grep -c "^Audio unavailable: " "$log")
if [ "$status" -ne 0 ]; then
  echo "exit status $status" >&2
  exit 1
fi
if [ "$lines" -ne "$expected" ]; then
  echo "\"Audio unavailable\" said $lines times, expected $expected" >&2
  exit 1
fi

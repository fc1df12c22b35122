#!/bin/sh
# Starts a small game with no display and no video driver asked for, in a
# scratch folder: it must say that it needs a display and end with a failure
# status within the time given, rather than run unseen until killed.
# usage: run_no_display.sh GAME [arguments...]
set -u
game=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/work"
(cd "$scratch/work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  XDG_DATA_HOME="$scratch/xdg" timeout -k 5 30 "$game" "$@" >"$scratch/out" 2>"$scratch/err")
status=$?
cat "$scratch/err" >&2
if [ $status -eq 124 ] || [ $status -ge 128 ]; then
  echo "the game was still running after 30 seconds with no display" >&2
  exit 1
fi
if [ $status -eq 0 ]; then
  echo "the game ended with status 0 with no display" >&2
  exit 1
fi
if ! grep -q "a display is needed" "$scratch/err"; then
  echo "the game did not say that it needs a display" >&2
  exit 1
fi
exit 0

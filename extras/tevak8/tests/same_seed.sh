#!/bin/sh
# Two screenshot runs with the same seed, scene and tick count give the same bytes; seed 0
# plays as its stand-in 0x9E3779B97F4A7C15; another seed changes the picture.
# usage: same_seed.sh GAME SCRATCH_DIR
set -eu
game=$1 dir=$2
mkdir -p "$dir"
shot() {
  name=$1
  shift
  "$game" --screenshot "$dir/$name.png" --scene race --frames 90 "$@" >/dev/null
}
shot a --seed 5
shot b --seed 5
shot c --seed 6
shot zero --seed 0
shot stand_in --seed 11400714819323198485
cmp "$dir/a.png" "$dir/b.png"
cmp "$dir/zero.png" "$dir/stand_in.png"
if cmp -s "$dir/a.png" "$dir/c.png"; then
  echo "seeds 5 and 6 drew the same race" >&2
  exit 1
fi

#!/bin/sh
# Runs a small game's self-test in an empty scratch folder with its own
# XDG_DATA_HOME, so no player's files are touched, and fails when the self-test
# leaves anything behind in the working folder.
# usage: run_selftest.sh GAME [arguments...]   (default argument: --selftest)
set -u
game=$1
shift
[ $# -eq 0 ] && set -- --selftest
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/work"
(cd "$scratch/work" && XDG_DATA_HOME="$scratch/xdg" "$game" "$@")
status=$?
left=$(ls -A "$scratch/work")
if [ -n "$left" ]; then
  echo "the self-test left files behind: $left" >&2
  [ $status -eq 0 ] && status=1
fi
exit $status

#!/usr/bin/env bash
# Sets up a fresh machine, builds tevak2 and runs its main job.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -- tevak2
exec build/tevak2 --selftest "$@"

#!/usr/bin/env bash
# Rewrites tests/data/noise_oracle.txt, the reference samples the noise
# module's unit test compares with. Installs Node and the pinned noise package
# (package-lock.json) for this tool only. Commit the output; never edit it.
#   tools/noise-oracle/regenerate.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update && $sudo apt-get install -y --no-install-recommends nodejs npm
fi
(cd "$here" && npm ci --no-audit --no-fund --ignore-scripts)
mkdir -p "$top/tests/data"
node "$here/make-fixture.mjs" > "$top/tests/data/noise_oracle.txt"

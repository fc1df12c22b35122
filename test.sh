#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: the built-in
# self-checks (plain and under the address and undefined-behaviour sanitizers)
# and the unit tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)

scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The graphics tests need a display: run the whole ctest inside a virtual one.
xvfb-run -a ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_SANITIZE=ON \
  -DTEVAK2_BUILD_TESTS=OFF -DTEVAK2_BUILD_BENCH=OFF -- tevak2
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build-asan/tevak2 --selftest
echo "test.sh: all tests passed"

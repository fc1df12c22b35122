#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: the built-in
# self-checks (plain and under the address and undefined-behaviour sanitizers),
# the unit tests, the threaded tests under the thread sanitizer, and short runs
# of the file parsers' fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

# Machines without a sound card still open an audio device: SDL's silent driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

jobs=$(nproc)

scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The graphics tests need a display: run the whole ctest inside a virtual one.
# By default the virtual server resets whenever its last client leaves, and a
# test that connects during the reset finds no display: keep it up throughout.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j "$jobs"
# The screenshots the drawing tests wrote (the play script's among them) are kept
# beside the checkout as the run's artefacts.
mkdir -p ci-artefacts
cp build/tests/*.png ci-artefacts/ 2>/dev/null || true

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_SANITIZE=ON \
  -DTEVAK2_BUILD_TESTS=OFF -DTEVAK2_BUILD_BENCH=OFF -- tevak2 tevak7 tevak8 tevak6 tevak5 tevak2-launcher
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build-asan/tevak2 --selftest
# The small games' self-tests, in a scratch folder that must stay empty.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  extras/tools/run_selftest.sh "$PWD/build-asan/extras/tevak7/tevak7"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  extras/tools/run_selftest.sh "$PWD/build-asan/extras/tevak8/tevak8"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  extras/tools/run_selftest.sh "$PWD/build-asan/extras/tevak6/tevak6"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  extras/tools/run_selftest.sh "$PWD/build-asan/extras/tevak5/tevak5"
# Terrain at the edge of the 32-bit world, where cell arithmetic could overflow.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-asan/tevak2 --probe-columns 2147480000 0 2147480000 0 1 >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-asan/tevak2 --probe-columns -2147480000 -2147480000 -2147480000 2147480000 1 >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build-asan/tevak2-launcher --selftest

# Only what starts threads: unit tests named *Thread* or *Concurrent*, and the
# self-check suites that run a second thread.
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_TSAN=ON \
  -DTEVAK2_BUILD_TESTS=ON -DTEVAK2_BUILD_BENCH=OFF -- tevak2 tevak2_tests tevak7_tests tevak6_tests tevak2_launcher_tests
tsan_options="halt_on_error=1 second_deadlock_stack=1"
# Without address randomisation the thread sanitizer's shadow memory always fits.
norand=""
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norand="setarch $(uname -m) -R"
fi
TSAN_OPTIONS=$tsan_options $norand build-tsan/tests/tevak2_tests --gtest_filter='*Thread*:*Concurrent*'
TSAN_OPTIONS=$tsan_options $norand build-tsan/extras/tevak7/tevak7_tests --gtest_filter='*Thread*'
TSAN_OPTIONS=$tsan_options $norand build-tsan/extras/tevak6/tevak6_tests --gtest_filter='*Thread*'
TSAN_OPTIONS=$tsan_options $norand build-tsan/launcher/tests/tevak2_launcher_tests --gtest_filter='*Concurrent*'
TSAN_OPTIONS=$tsan_options $norand build-tsan/tevak2 --selftest snapshot,testPhantomChunkHeal,testMeshSchedulerWakesOnEdit,testNetDistributedTerrainGeneration
# Fuzz targets of the file parsers: a short fixed number of inputs each, under
# the address and undefined-behaviour sanitizers (longer runs: fuzz/CMakeLists.txt).
if command -v clang++ >/dev/null 2>&1; then
  scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTEVAK2_FUZZ=ON -DTEVAK2_BUILD_TESTS=OFF -DTEVAK2_BUILD_BENCH=OFF -- fuzzers
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
fi
echo "test.sh: all tests passed"

#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test: the built-in
# self-checks (plain and under the address and undefined-behaviour sanitizers),
# the unit tests, the threaded tests under the thread sanitizer, and short runs
# of the file parsers' fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
# Wall and CPU time (user + system of all it ran) of each stage, printed at
# the end so every run's cost can be read off and compared.
stage_log=$(mktemp)
stage_tmp=$(mktemp)
# The report also comes when a stage fails, to show how far the run got; the
# last lines of each test that failed come after it, at the very end, where a
# reader of only the run's last lines still sees why.
failure_lines=$(mktemp)
trap 'stage_report; cat "$failure_lines"; rm -f "$stage_log" "$stage_tmp" "$failure_lines"' EXIT
stage_name=""
stage_clock() {
  # Must run in this shell: the second line of `times` is its children's
  # user and system time, which a subshell would not see.
  times >"$stage_tmp"
  stage_now_cpu=$(awk 'NR == 2 { t = 0
    for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] }
    printf "%.1f", t }' "$stage_tmp")
  stage_now_wall=$(date +%s.%N)
}
stage_end() {
  [ -n "$stage_name" ] || return 0
  stage_clock
  awk -v n="$stage_name" -v w0="$stage_wall0" -v w1="$stage_now_wall" -v c0="$stage_cpu0" -v c1="$stage_now_cpu" \
    'BEGIN { printf "%-30s %8.1f %8.1f\n", n, w1 - w0, c1 - c0 }' >>"$stage_log"
  stage_name=""
}
stage() {
  stage_end
  stage_name=$1
  stage_clock
  stage_wall0=$stage_now_wall
  stage_cpu0=$stage_now_cpu
}
# Keeps the first line naming a failure and the last lines of each test that
# ended failed (its last try, when tried again), from a ctest run's log in
# the build folder $1.
keep_failures() {
  local dir=$1/Testing/Temporary
  [ -f "$dir/LastTestsFailed.log" ] && [ -f "$dir/LastTest.log" ] || return 0
  awk -F: 'NR == FNR { sub(/^[0-9]+:/, ""); failed[$0] = 1; next }
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); n = 0; out = 0; first = ""; next }
    /^Output:$/ { out = 1; getline; next }
    /^<end of output>$/ { out = 0; next }
    out { if (first == "" && $0 ~ /FAIL|Failure|[Ee]rror/) first = $0; line[n % 6] = $0; n++; next }
    /^Test Failed\.$/ || /^Test Fail Reason:$/ {
      if (!(name in failed)) next
      text[name] = first == "" ? "" : "  " substr(first, 1, 200) "\n  ...\n"
      for (i = (n > 6 ? n - 6 : 0); i < n; i++) text[name] = text[name] "  " substr(line[i % 6], 1, 200) "\n"
    }
    END { shown = 0
      for (t in text) if (shown++ < 4) printf "test.sh: %s failed; its last lines:\n%s", t, text[t] }' \
    "$dir/LastTestsFailed.log" "$dir/LastTest.log" >>"$failure_lines" || true
}
stage_report() {
  stage_end
  echo "test.sh: time per stage in seconds"
  printf '%-30s %8s %8s\n' stage wall cpu
  cat "$stage_log"
  awk '{ w += $(NF - 1); c += $NF }
    END { printf "%-30s %8.1f %8.1f  (%.1f CPU-minutes)\n", "total", w, c, c / 60 }' "$stage_log"
}

stage set-up
scripts/setup.sh

# Machines without a sound card still open an audio device: SDL's silent driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The SoundFont synthesiser loads its samples on OpenMP threads, which by
# default spin on every core for a while after each load: on a small machine
# that starves the tests running beside it.
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
# The software renderer starts a thread per core for each window; our frames
# are small, and on a many-core machine the extra threads cost more than they draw.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

jobs=$(nproc)

# Runs each argument, a command line, with at most $jobs at a time, so a stage
# of single-threaded runs keeps every core busy. Each one's output is shown
# whole once all have ended; the stage fails when any of them failed.
run_parallel() {
  local out n=0 i failed=0 cmds=("$@")
  out=$(mktemp -d)
  for cmd in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    ( set +e; eval "$cmd"; echo $? >"$out/$n.status" ) >"$out/$n.log" 2>&1 &
    n=$((n + 1))
  done
  wait
  for ((i = 0; i < n; i++)); do
    cat "$out/$i.log"
    if [ "$(cat "$out/$i.status" 2>/dev/null)" != 0 ]; then
      echo "test.sh: failed: ${cmds[$i]}" >&2
      failed=1
    fi
  done
  rm -rf "$out"
  return $failed
}

stage "build: plain with tests"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_DEBUG_INFO=lines -DTEVAK2_TEST_UNITY_BATCH=32
# The graphics tests need a display: run the whole ctest inside a virtual one.
# By default the virtual server resets whenever its last client leaves, and a
# test that connects during the reset finds no display: keep it up throughout.
# With the times of an earlier run ctest starts the longest tests first, so
# no long play script is left running alone at the end; ctest keeps the file
# up to date in the build folder from then on. Many tests spend most of their
# time waiting on clocks (a soak, play scripts that wait for the world), so one
# test more than the cores keeps every core busy.
stage "ctest: plain"
if [ ! -f build/Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p build/Testing/Temporary
  cp scripts/ctest-costs.txt build/Testing/Temporary/CTestCostData.txt
fi
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j "$((jobs + 1))" \
  -E '^TwoGameProcesses\.' || { keep_failures build; exit 1; }
# The two-game tests, the proof of the joined game, play two or three games at
# once over loopback on wall-clock pacing: each runs alone, so no other test
# starves its frames, and one that fails is played again before the stage
# fails.
stage "ctest: two games"
TEVAK2_PROCESS_PLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir build --output-on-failure -j 1 \
  --repeat until-pass:3 -R '^TwoGameProcesses\.' || { keep_failures build; exit 1; }
# The screenshots the drawing tests wrote (the play script's among them) are kept
# beside the checkout as the run's artefacts.
mkdir -p ci-artefacts
cp build/tests/*.png ci-artefacts/ 2>/dev/null || true

stage "build: asan+ubsan"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_DEBUG_INFO=lines -DTEVAK2_SANITIZE=ON \
  -DTEVAK2_BUILD_TESTS=OFF -DTEVAK2_BUILD_BENCH=OFF -- tevak2 tevak7 tevak8 tevak6 tevak5 tevak2-launcher
stage "run: asan+ubsan"
asan="ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1"
# The small games' self-tests run in a scratch folder that must stay empty;
# the terrain probes look at the edge of the 32-bit world, where cell
# arithmetic could overflow.
run_parallel \
  "$asan build-asan/tevak2 --selftest" \
  "$asan extras/tools/run_selftest.sh \"$PWD/build-asan/extras/tevak7/tevak7\"" \
  "$asan extras/tools/run_selftest.sh \"$PWD/build-asan/extras/tevak8/tevak8\"" \
  "$asan extras/tools/run_selftest.sh \"$PWD/build-asan/extras/tevak6/tevak6\"" \
  "$asan extras/tools/run_selftest.sh \"$PWD/build-asan/extras/tevak5/tevak5\"" \
  "$asan build-asan/tevak2 --probe-columns 2147480000 0 2147480000 0 1 >/dev/null" \
  "$asan build-asan/tevak2 --probe-columns -2147480000 -2147480000 -2147480000 2147480000 1 >/dev/null" \
  "$asan build-asan/tevak2-launcher --selftest"

# Only what starts threads: unit tests named *Thread* or *Concurrent*, and the
# self-check suites that run a second thread.
stage "build: tsan"
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_DEBUG_INFO=lines -DTEVAK2_TSAN=ON \
  -DTEVAK2_TEST_UNITY_BATCH=32 -DTEVAK2_BUILD_TESTS=ON -DTEVAK2_BUILD_BENCH=OFF -- tevak2 tevak2_tests tevak7_tests tevak6_tests tevak2_launcher_tests
stage "run: tsan"
tsan_options="halt_on_error=1 second_deadlock_stack=1"
# Without address randomisation the thread sanitizer's shadow memory always fits.
norand=""
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norand="setarch $(uname -m) -R"
fi
tsan="TSAN_OPTIONS='$tsan_options' $norand"
run_parallel \
  "$tsan build-tsan/tests/tevak2_tests --gtest_filter='*Thread*:*Concurrent*'" \
  "$tsan build-tsan/tevak2 --selftest snapshot,testPhantomChunkHeal,testMeshSchedulerWakesOnEdit,testNetDistributedTerrainGeneration,testDiscordPresence" \
  "$tsan build-tsan/extras/tevak7/tevak7_tests --gtest_filter='*Thread*'" \
  "$tsan build-tsan/extras/tevak6/tevak6_tests --gtest_filter='*Thread*'" \
  "$tsan build-tsan/launcher/tests/tevak2_launcher_tests --gtest_filter='*Concurrent*'"
# Fuzz targets of the file parsers: a short fixed number of inputs each, under
# the address and undefined-behaviour sanitizers (longer runs: fuzz/CMakeLists.txt).
if command -v clang++ >/dev/null 2>&1; then
  stage "build: fuzz"
  scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVAK2_DEBUG_INFO=lines -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTEVAK2_FUZZ=ON -DTEVAK2_BUILD_TESTS=OFF -DTEVAK2_BUILD_BENCH=OFF -- fuzzers
  stage "run: fuzz"
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs" || { keep_failures build-fuzz; exit 1; }
fi
stage_end
echo "test.sh: all tests passed"

#!/bin/sh
# A dedicated host on a machine without a display: it makes the world and
# stops, the placing guest's pack is put into it, it comes online again, two
# guests join and one places a block that the other reads back, SIGTERM saves the
# world and leaves an offline status, and the next two starts (same
# --server-world with another seed, then no --server-world at all) reopen the
# same world under its first seed, the guest's block still in it.
bin="$1"
probe="$2"
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
export HOME="$tmp/home"
export TEVAK2_STATUS_FILE="$tmp/status.json"
mkdir -p "$HOME"
world="$tmp/world"
seed=24680
hostPid=""
clientPids=""
cleanup() {
  for p in $hostPid $clientPids; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
  echo "DEDICATED_HOST_RESTART_FAIL $*"
  for f in "$tmp"/host*.err; do [ -f "$f" ] && { echo "== $f"; tail -n 25 "$f"; }; done
  [ -f "$TEVAK2_STATUS_FILE" ] && cat "$TEVAK2_STATUS_FILE"
  exit 1
}

# Waits up to $2 tenths of a second for the status file to hold $1.
waitStatus() {
  n=0
  while [ "$n" -lt "$2" ]; do
    grep -q "$1" "$TEVAK2_STATUS_FILE" 2>/dev/null && return 0
    kill -0 "$hostPid" 2>/dev/null || return 1
    sleep 0.1
    n=$((n + 1))
  done
  return 1
}

# Starts the host with the given options on a free port (another is tried when
# the one picked is taken) and waits until its status says online.
startHost() {
  run=$1; shift
  attempt=0
  while [ "$attempt" -lt 5 ]; do
    attempt=$((attempt + 1))
    port=$((40000 + ($$ * 37 + attempt * 4111 + run * 977) % 20000))
    rm -f "$TEVAK2_STATUS_FILE"
    "$bin" --dedicated --host "$port" "$@" >"$tmp/host$run.out" 2>"$tmp/host$run.err" &
    hostPid=$!
    waitStatus '"online":true' 600 && return 0
    grep -q "cannot host on port" "$tmp/host$run.err" || fail "run $run never came online"
    kill -KILL "$hostPid" 2>/dev/null
    wait "$hostPid" 2>/dev/null
  done
  fail "no free loopback port found"
}

# SIGTERM, then up to 30 s for an orderly end with status 0 and an offline file.
stopHost() {
  kill -TERM "$hostPid"
  n=0
  while kill -0 "$hostPid" 2>/dev/null && [ "$n" -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
  kill -0 "$hostPid" 2>/dev/null && fail "run $1 did not end within 30 s of SIGTERM"
  wait "$hostPid"
  status=$?
  hostPid=""
  [ "$status" -eq 0 ] || fail "run $1 ended with status $status"
  grep -q '"online":false' "$TEVAK2_STATUS_FILE" || fail "run $1 left no offline status"
  grep -q '"players":0,' "$TEVAK2_STATUS_FILE" || fail "run $1 left players in its status"
  grep -q "world saved to $world" "$tmp/host$1.err" || fail "run $1 did not save $world"
  [ -f "$world/level.dat" ] || fail "run $1 left no level.dat"
}

# The placing guest is a returning Survival player: the host that made the
# world keeps its pack (written while the host is stopped), so its blocks come
# from somewhere.
startHost 0 --server-world "$world" --server-seed "$seed"
stopHost 0
"$probe" pack "$world" >"$tmp/pack" 2>&1 || { cat "$tmp/pack"; fail "the placing guest's pack was not written"; }

startHost 1 --server-world "$world" --server-seed "$seed"
grep -q "without a window" "$tmp/host1.err" || fail "no line of a run without a window"
# Two guests of two names: the interop client and a probe that only stays.
"$bin" --net-interop-client 127.0.0.1 "$port" >"$tmp/client1" 2>&1 &
clientPids="$clientPids $!"
"$probe" 127.0.0.1 "$port" stay >"$tmp/client2" 2>&1 &
clientPids="$clientPids $!"
waitStatus '"players":3,' 300 || fail "the two guests were never counted"
for p in $clientPids; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
clientPids=""
# One guest places a block; a second, joining afterwards, is sent it.
"$probe" 127.0.0.1 "$port" place >"$tmp/probe1" 2>&1 || { cat "$tmp/probe1"; fail "the guest's block was not placed"; }
cell=$(sed -n 's/^NET_EDIT_PROBE_OK place //p' "$tmp/probe1")
[ -n "$cell" ] || fail "the guest named no cell"
"$probe" 127.0.0.1 "$port" check $cell >"$tmp/probe2" 2>&1 || { cat "$tmp/probe2"; fail "a second guest did not see the block"; }
stopHost 1
grep -q "(seed $seed)" "$tmp/host0.err" || fail "run 0 did not make its world with seed $seed"
grep -q "hosting world (seed $seed) on port" "$tmp/host1.err" || fail "run 1 did not reopen the world of seed $seed"

startHost 2 --server-world "$world" --server-seed 13
grep -q "hosting world (seed $seed) on port" "$tmp/host2.err" || fail "run 2 did not reopen the world of seed $seed"
"$probe" 127.0.0.1 "$port" check $cell >"$tmp/probe3" 2>&1 || { cat "$tmp/probe3"; fail "run 2 lost the guest's block"; }
stopHost 2

startHost 3
grep -q "hosting world (seed $seed) on port" "$tmp/host3.err" || fail "run 3 did not reopen the last hosted world"
grep -q "from $world" "$tmp/host3.err" || fail "run 3 opened another folder than $world"
"$probe" 127.0.0.1 "$port" check $cell >"$tmp/probe4" 2>&1 || { cat "$tmp/probe4"; fail "run 3 lost the guest's block"; }
stopHost 3
echo "DEDICATED_HOST_RESTART_OK port=$port seed=$seed"
exit 0

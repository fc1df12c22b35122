#!/bin/sh
# A Survival dedicated host with no display, tried as an attacker would: a
# guest claims what a Survival player there could not do while a witness
# listens (portal blocks in mid-air, obsidian broken bare-handed 0.9 s after it
# was placed, a chest written before it was opened, bedrock and too many
# diamonds put into a chest, 4,096 bedrock dropped, a block placed that its
# pack holds none of); nothing of it may land and each refusal is a log line
# naming its reason. After SIGTERM saves the world
# and the host starts again, a new guest reads back that nothing refused was
# kept, while the honest block placed beside the claims was.
bin="$1"
probe="$2"
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
export HOME="$tmp/home"
export TEVAK2_STATUS_FILE="$tmp/status.json"
mkdir -p "$HOME"
world="$tmp/world"
hostPid=""
cleanup() {
  [ -n "$hostPid" ] && kill -KILL "$hostPid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

fail() {
  echo "DEDICATED_HOST_CLAIMS_FAIL $*"
  for f in "$tmp"/host*.err; do [ -f "$f" ] && { echo "== $f"; tail -n 25 "$f"; }; done
  exit 1
}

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

startHost() {
  run=$1; shift
  attempt=0
  while [ "$attempt" -lt 5 ]; do
    attempt=$((attempt + 1))
    port=$((40000 + ($$ * 53 + attempt * 4111 + run * 977 + 331) % 20000))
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

stopHost() {
  kill -TERM "$hostPid"
  n=0
  while kill -0 "$hostPid" 2>/dev/null && [ "$n" -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
  kill -0 "$hostPid" 2>/dev/null && fail "run $1 did not end within 30 s of SIGTERM"
  wait "$hostPid"
  status=$?
  hostPid=""
  [ "$status" -eq 0 ] || fail "run $1 ended with status $status"
  grep -q "world saved to $world" "$tmp/host$1.err" || fail "run $1 did not save $world"
}

# The attacker is a returning Survival player whose pack holds its honest
# blocks, kept by the host that made the world (written while it is stopped).
startHost 0 --server-world "$world" --server-seed 24680
stopHost 0
"$probe" pack "$world" >"$tmp/pack" 2>&1 || { cat "$tmp/pack"; fail "the attacker's pack was not written"; }

startHost 1 --server-world "$world"
"$probe" 127.0.0.1 "$port" attack >"$tmp/attack" 2>&1 || { cat "$tmp/attack"; fail "a claim landed"; }
grep '^NET_CLAIMS_PROBE attack' "$tmp/attack"
cells=$(sed -n 's/^NET_CLAIMS_PROBE_CELLS //p' "$tmp/attack")
[ -n "$cells" ] || fail "the probe named no cells"
for why in "no whole portal frame holds the cell" "sooner than the guest's hand breaks that block" \
  "the guest has not opened that container" \
  "a slot holds an item a Survival player cannot hold" "a slot holds more than one stack of its item" \
  "an item a Survival player cannot hold" "the guest's pack holds no such block"; do
  grep -q "refused: $why" "$tmp/host1.err" || fail "no refusal line says: $why"
done
stopHost 1

startHost 2 --server-world "$world"
"$probe" 127.0.0.1 "$port" check $cells >"$tmp/check" 2>&1 || { cat "$tmp/check"; fail "the restarted host kept a claim"; }
grep '^NET_CLAIMS_PROBE check' "$tmp/check"
stopHost 2
echo "DEDICATED_HOST_CLAIMS_OK port=$port"
exit 0

#!/bin/sh
# A relay of its own on a free loopback port, then the "--relay-health" run
# mode against it. Passes when the check reports OK and exits 0.
bin="$1"
probe="$2"
out=$(mktemp -d)
# The session's host keeps its files under HOME; a fresh one leaves the real one alone.
export HOME="$out/home"
mkdir -p "$HOME"
relayPid=""
cleanup() {
  [ -n "$relayPid" ] && kill "$relayPid" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT INT TERM
"$probe" 90 >"$out/relay" 2>"$out/relay.err" &
relayPid=$!
n=0
port=""
while [ "$n" -lt 50 ] && [ -z "$port" ]; do
  port=$(sed -n 's/^RELAY_PORT \([0-9]*\)$/\1/p' "$out/relay")
  [ -z "$port" ] && sleep 0.1
  n=$((n + 1))
done
if [ -z "$port" ]; then
  echo "RELAY_HEALTH_PAIR_FAIL the relay did not start"
  cat "$out/relay" "$out/relay.err"
  exit 1
fi
"$bin" --relay-health "127.0.0.1:$port" >"$out/check" 2>"$out/check.err"
status=$?
cat "$out/check"
[ "$status" -eq 0 ] || { tail -n 20 "$out/check.err"; echo "RELAY_HEALTH_PAIR_FAIL exit $status"; exit 1; }
echo "RELAY_HEALTH_PAIR_OK"

#!/bin/sh
# Runs the two interop run modes as two processes over loopback: the host on a
# free port (another is tried when the one picked is taken), then the client.
# Passes when both report success.
bin="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
attempt=0
while [ "$attempt" -lt 5 ]; do
  attempt=$((attempt + 1))
  port=$((40000 + ($$ * 31 + attempt * 4099) % 20000))
  "$bin" --net-interop-host "$port" >"$out/host" 2>"$out/host.err" &
  hostPid=$!
  sleep 0.3
  if ! kill -0 "$hostPid" 2>/dev/null; then
    wait "$hostPid"
    [ $? -eq 2 ] && continue
    cat "$out/host" "$out/host.err"
    exit 1
  fi
  "$bin" --net-interop-client 127.0.0.1 "$port" >"$out/client" 2>"$out/client.err"
  clientStatus=$?
  wait "$hostPid"
  hostStatus=$?
  cat "$out/host" "$out/client"
  grep -h 'NET_INTEROP_.*_FAIL' "$out/host.err" "$out/client.err"
  [ "$hostStatus" -eq 0 ] && [ "$clientStatus" -eq 0 ] && exit 0
  exit 1
done
echo "no free loopback port found"
exit 1

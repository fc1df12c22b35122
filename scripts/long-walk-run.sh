#!/bin/bash
# A long run of the real game that keeps flying north into new chunks on held
# keys, driven through the menus as a player would. Every 10 s it samples the
# game's VmRSS, VmHWM and thread count and the world folder's size; it saves
# screenshots at the start, middle and end (and the debug overlay, with the
# position, every minute); it climbs whenever the position stops and sinks
# now and then, so the ground stays in view. At the end it quits through the
# pause menu and reopens the world to show where it stands. Manual, not part
# of ctest.
#   scripts/long-walk-run.sh [build/tevak2] [minutes, 20] [out folder]
# Needs Xvfb, xdotool and xwd. Two traps it steers clear of: a key held while a
# panel is shown (the mode guide opens on every world entry) is spent until it
# is released, so the guide is closed before any key goes down; and a second
# game on the same display takes the keys, so it runs on an Xvfb of its own.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$top/build/tevak2}")
minutes=${2:-20}
out=$(realpath -m "${3:-/tmp/long-walk-$(date +%H%M%S)}")
mkdir -p "$out"
home="$out/home"
rm -rf "$home"
mkdir -p "$home"
xvfbPid=""
gamePid=""
cleanup() {
  for p in $gamePid $xvfbPid; do kill "$p" 2>/dev/null; done
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfbPid=$!
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")"

xdo() { timeout 5 xdotool "$@"; }
# The whole screen as a PNG: shot NAME [scale] [x0,y0,x1,y1].
shot() {
  timeout 20 xwd -root -silent >"$out/shot.xwd" || return
  timeout 60 python3 - "$out/shot.xwd" "$out/$1.png" "${2:-1}" "${3:-}" <<'EOF'
import struct, sys, zlib
src, dst, scale, crop = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
d = open(src, 'rb').read()
h = struct.unpack('>25I', d[:100])
width, height, order, bpp, bpl, ncolors = h[4], h[5], h[7], h[11], h[12], h[19]
px = d[h[0] + ncolors * 12:]
x0, y0, x1, y1 = [int(v) for v in crop.split(',')] if crop else (0, 0, width, height)
bp = bpp // 8
rows = []
for y in range(y0, y1, scale):
    row = bytearray(b'\x00')
    line = px[y * bpl:(y + 1) * bpl]
    for x in range(x0, x1, scale):
        v = int.from_bytes(line[x * bp:(x + 1) * bp], 'little' if order == 0 else 'big')
        row += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
    rows.append(bytes(row))
def chunk(t, b):
    return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
w = len(range(x0, x1, scale))
ihdr = struct.pack('>IIBBBBB', w, len(rows), 8, 2, 0, 0, 0)
open(dst, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b''))
EOF
  rm -f "$out/shot.xwd"
}

# The game's own pid, not a wrapper's: the samples read its /proc entry.
(cd "$top" && HOME="$home" SDL_AUDIODRIVER=dummy exec "$bin" --boot tonal3 >"$out/game.log" 2>&1 </dev/null) &
gamePid=$!
sleep 20
shot title 2
xdo mousemove 820 270 click 1 # NEW GAME
sleep 3
xdo mousemove 900 216 click 1 # GAME MODE: survival -> creative
sleep 1
xdo mousemove 960 416 click 1 # ALWAYS DAY, so the screenshots show the ground
sleep 1
shot form 2
xdo mousemove 640 578 click 1 # CREATE WORLD
sleep 25
xdo key Escape # the mode guide
sleep 1
xdo key F3
sleep 1
xdo key space
sleep 0.15
xdo key space # fly
sleep 0.5
xdo keydown space
sleep 3
xdo keyup space
xdo mousemove_relative -- 0 625 # look down at the ground passing below
sleep 1
shot start
world=$(ls -d "$home"/.local/share/Tevak2/saves/*/ 2>/dev/null | while read -r d; do [ -f "$d/snapshot.png" ] && echo "$d"; done | head -1)
echo "pid $gamePid world $world" >"$out/samples.txt"

xdo keydown ctrl
xdo keydown w
t0=$(date +%s)
steps=$((minutes * 6))
for i in $(seq 0 "$steps"); do
  now=$(($(date +%s) - t0))
  status=/proc/$gamePid/status
  rss=$(awk '/VmRSS/{print $2}' "$status" 2>/dev/null)
  hwm=$(awk '/VmHWM/{print $2}' "$status" 2>/dev/null)
  threads=$(awk '/Threads/{print $2}' "$status" 2>/dev/null)
  size=$(du -sk "$world" 2>/dev/null | cut -f1)
  echo "t=$now rss_kb=$rss hwm_kb=$hwm threads=$threads world_kb=$size load=$(cut -d' ' -f1 /proc/loadavg)" >>"$out/samples.txt"
  [ -z "$rss" ] && { echo "the game is gone" >>"$out/samples.txt"; break; }
  [ $((i % 6)) -eq 0 ] && shot "overlay$(printf %03d "$i")" 1 0,0,420,170
  # The position line unchanged for 10 s: a hill, a tree or an overhang is in
  # the way, so back off and climb; otherwise sink now and then, to keep the
  # ground within the fog.
  shot position 1 0,26,330,46
  sum=$(md5sum <"$out/position.png")
  if [ "$sum" = "${lastSum:-}" ]; then
    echo "t=$now stopped; climbing" >>"$out/samples.txt"
    xdo keyup w
    xdo keydown s
    xdo keydown space
    sleep 1
    xdo keyup s
    sleep 2
    xdo keyup space
    xdo keydown w
  elif [ $((i % 3)) -eq 0 ]; then
    xdo keydown shift
    sleep 1
    xdo keyup shift
  fi
  lastSum=$sum
  [ "$i" -eq $((steps / 2)) ] && shot middle
  [ "$i" -eq "$steps" ] && break
  [ $(($(date +%s) - t0)) -ge $((minutes * 60)) ] && break
  wait=$((t0 + (i + 1) * 10 - $(date +%s)))
  [ "$wait" -gt 0 ] && sleep "$wait"
done
shot end
xdo keyup w
xdo keyup ctrl
sleep 2
shot stopped 1 0,0,420,170

# Quit through the pause menu, then CONTINUE and LOAD the same world.
before=$(stat -c %Y "$world/level.dat" 2>/dev/null)
xdo key Escape
sleep 2
shot paused 2
xdo mousemove 640 550 click 1 # QUIT TO MENU
sleep 6
echo "level.dat mtime before quit $before, after $(stat -c %Y "$world/level.dat" 2>/dev/null)" >>"$out/samples.txt"
xdo mousemove 820 200 click 1 # CONTINUE
sleep 3
shot list 2
xdo mousemove 300 650 click 1 # LOAD
sleep 25
shot reopened

awk -v m="$minutes" '/^t=/ {
  split($1, a, "="); split($2, b, "="); t = a[2]; r = b[2]
  if (r > max) max = r
  for (k = 0; k <= m; k += 5) if (!(k in at) && t >= k * 60) at[k] = r
} END {
  for (k = 0; k <= m; k += 5) printf "rss after %d min: %.1f MiB\n", k, at[k] / 1024
  printf "rss max: %.1f MiB\n", max / 1024
}' "$out/samples.txt" | tee -a "$out/samples.txt"
echo "out: $out"

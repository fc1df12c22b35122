#!/usr/bin/env bash
# bench-pass-line.sh TEVAK2: a short benchmark's per-pass line names every pass
# and its passes add up to the split frames' mean, within what one frame can
# move that mean (the longest split frame over their count).
set -u
game=$1
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
out=$(HOME="$home" SDL_AUDIODRIVER=dummy "$game" --bench 60 --rd 2 2>&1)
line=$(printf '%s\n' "$out" | grep -m1 'bench passes:')
if [ -z "$line" ]; then
  printf '%s\n' "$out" | tail -20
  echo "BENCH_PASS_LINE_FAIL no pass line"; exit 1
fi
echo "$line"
printf '%s\n' "$line" | awk '
  BEGIN { split("main opaque cutout sky entities translucent viewmodel glow resolve hud present", want, " ") }
  {
    sub(/.*bench passes: /, "")
    n = split($0, w, " ")
    at = 1
    for (i = 1; i in want; i++) {
      if (w[at] != want[i] || w[at + 1] !~ /^[0-9]+\.[0-9][0-9]$/) { print "BENCH_PASS_LINE_FAIL pass " i " is not " want[i] " and a time: " w[at] " " w[at + 1]; bad = 1; exit }
      total += w[at + 1]; at += 2
    }
    if (w[at] != "|" || w[at + 1] != "sum" || w[at + 3] != "frame" || w[at + 5] != "longest" || w[at + 8] != "over") { print "BENCH_PASS_LINE_FAIL no sum, frame and longest after the passes"; bad = 1; exit }
    sum = w[at + 2]; frame = w[at + 4]; longest = w[at + 6]; frames = w[at + 9]
    if (frames < 1 || frame <= 0) { print "BENCH_PASS_LINE_FAIL no split frame"; bad = 1; exit }
    # Each printed figure is rounded to 0.005 ms.
    room = longest / frames + 0.01 * (i + 2)
    d = sum - frame; if (d < 0) d = -d
    e = total - sum; if (e < 0) e = -e
    if (d > room) { print "BENCH_PASS_LINE_FAIL the passes add up to " sum " ms, the frame is " frame " ms"; bad = 1; exit }
    if (e > 0.01 * i) { print "BENCH_PASS_LINE_FAIL the printed passes add up to " total " ms, not the sum " sum; bad = 1; exit }
  }
  END { if (!bad) print "BENCH_PASS_LINE_OK" }'

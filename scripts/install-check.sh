#!/usr/bin/env bash
# Installs a build folder into a scratch prefix and checks what a desktop finds
# there: the programs, the seed build beside the launcher, the game's shaders and
# assets, the icon and the desktop entry. Then starts the installed launcher once
# with a scratch HOME (needs a display; without one it stops there, status 77):
# it must name itself the tevak2:// handler in that HOME with the same entry and
# start the game it is given. The real HOME is never read or written.
# Usage: install-check.sh BUILD_FOLDER
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tevak2-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "install-check: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
}
prefix=$(realpath "$scratch/prefix")
home=$prefix/lib/tevak2

for f in bin/tevak2 bin/tevak2-launcher bin/tevak8 bin/tevak7 bin/tevak6 bin/tevak5 \
  lib/tevak2/tevak2 lib/tevak2/tevak2-launcher lib/tevak2/SeedRuntime/tevak2; do
  [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f is missing or cannot be run"
done
[ "$(realpath "$prefix/bin/tevak2")" = "$home/tevak2" ] || fail "bin/tevak2 is not the installed game"
[ "$(realpath "$prefix/bin/tevak2-launcher")" = "$home/tevak2-launcher" ] ||
  fail "bin/tevak2-launcher is not the installed launcher"
[ "$(realpath "$home/SeedRuntime/tevak2")" = "$home/tevak2" ] || fail "the seed build is not the installed game"
for f in shaders/blobshadow.vert shaders/bloom.frag assets/fonts/ui_text_sdf.png assets/sounds/tevak8dos_wake.mp3; do
  [ -f "$home/$f" ] || fail "the game's $f is missing"
done

for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tevak2.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG signature, then the header's width and height.
  head=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${head:0:16}" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is not a PNG"
  [ $((16#${head:32:8})) -eq "$size" ] && [ $((16#${head:40:8})) -eq "$size" ] ||
    fail "the ${size}x${size} icon is $((16#${head:32:8}))x$((16#${head:40:8}))"
done

entry=$prefix/share/applications/tevak2-launcher.desktop
[ -f "$entry" ] || fail "no desktop entry"
for line in "[Desktop Entry]" "Type=Application" "Exec=\"$home/tevak2-launcher\" %u" "Icon=tevak2" \
  "MimeType=x-scheme-handler/tevak2;"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done

if [ -z "${DISPLAY:-}" ]; then
  echo "install-check: no display, so the installed launcher was not started"
  exit 77
fi

# The desktop's tool, standing in: it records what it is asked.
mkdir -p "$scratch/tools" "$scratch/home"
cat >"$scratch/tools/xdg-mime" <<EOF
#!/bin/sh
echo "\$@" >>"$scratch/xdg-mime.log"
EOF
# A game that stays up past the launcher's start grace and records its argument.
cat >"$scratch/game" <<EOF
#!/bin/sh
echo "\$@" >"$scratch/game.log"
sleep 2
EOF
chmod +x "$scratch/tools/xdg-mime" "$scratch/game"
link="tevak2://join/INSTALLCHECK"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$scratch/home" PATH="$scratch/tools:$PATH" \
  timeout 60 "$prefix/bin/tevak2-launcher" --game "$scratch/game" "$link" >"$scratch/launcher.log" 2>&1 || {
  cat "$scratch/launcher.log" >&2
  fail "the installed launcher did not start the game"
}
registered=$scratch/home/.local/share/applications/tevak2-launcher.desktop
[ -f "$registered" ] || fail "the installed launcher wrote no desktop entry in HOME"
cmp -s "$registered" "$entry" || {
  diff "$entry" "$registered" >&2 || true
  fail "the launcher's entry differs from the installed one"
}
grep -qxF "default tevak2-launcher.desktop x-scheme-handler/tevak2" "$scratch/xdg-mime.log" 2>/dev/null ||
  fail "the launcher did not name itself the default handler"
for _ in $(seq 50); do
  [ -s "$scratch/game.log" ] && break
  sleep 0.1
done
[ "$(cat "$scratch/game.log" 2>/dev/null)" = "$link" ] || fail "the game did not receive the link"
echo "install-check: installed into $prefix and registered as the tevak2:// handler"

#!/usr/bin/env bash
# Compiles the Vulkan ray-tracing fragment shaders (shaders/vk) into the SPIR-V
# files shipped beside them (shaders/spv). With --check it compiles into a
# scratch folder instead and fails when a shipped file differs from its source.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/shaders/spv"
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
for name in rtshadow rtreflect rtshafts; do
  glslangValidator -V --target-env vulkan1.2 -o "$out/$name.frag.spv" "$top/shaders/vk/$name.frag" >/dev/null
  if [ $check -eq 1 ] && ! cmp -s "$out/$name.frag.spv" "$top/shaders/spv/$name.frag.spv"; then
    echo "shaders/spv/$name.frag.spv is out of date: run scripts/compile-rt-shaders.sh" >&2
    exit 1
  fi
done

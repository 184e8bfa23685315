#!/usr/bin/env bash
# Builds and runs every test under each preset (default: all of them).
# Usage: scripts/test.sh [PRESET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

presets=("$@")
if [ "${#presets[@]}" -eq 0 ]; then
  presets=(default asan tsan)
fi

for preset in "${presets[@]}"; do
  echo "=== preset ${preset}"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}"
  ctest --preset "${preset}" -j "$(nproc)"
done

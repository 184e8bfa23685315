#!/usr/bin/env bash
# Builds and runs every test under each preset (default: all of them), and
# prints how long each build and each test run took.
# Usage: scripts/test.sh [PRESET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

presets=("$@")
if [ "${#presets[@]}" -eq 0 ]; then
  presets=(default asan tsan)
fi

# As many tests at once as there are cores (nproc follows the CPU affinity).
jobs="$(nproc)"
for preset in "${presets[@]}"; do
  echo "=== preset ${preset}"
  start=${SECONDS}
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}"
  built=${SECONDS}
  ctest --preset "${preset}" -j "${jobs}"
  echo "=== preset ${preset}: built in $((built - start)) s, tests ran in $((SECONDS - built)) s"
done

#!/usr/bin/env bash
# Builds the default preset and runs the main job: the host program driving the plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
./build/default/bin/diag-host demo

#!/usr/bin/env bash
# Builds what the demo needs under the default preset (the plug-in, the
# stand-in and diag-host, no tests) and runs the main job: the host program
# driving the plug-in. scripts/test.sh builds the rest in the same tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target diag-host
./build/default/bin/diag-host demo

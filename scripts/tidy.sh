#!/usr/bin/env bash
# Runs clang-tidy (the repository's .clang-tidy) over every unit of the `tidy`
# preset (clang, no precompiled headers), the service units in their batches.
# Units unchanged since they were found clean (scripts/tidy_clean.txt) are not
# checked again. Fails on any finding.
# Usage: scripts/tidy.sh [--update]   (--update also rewrites scripts/tidy_clean.txt
#                                      when every unit is clean)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset tidy >/dev/null
python3 scripts/tidy.py build/tidy --jobs "$(nproc)" "$@"

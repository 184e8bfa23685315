#!/usr/bin/env bash
# Runs clang-tidy (the repository's .clang-tidy) over every unit of the `tidy`
# preset: clang, no precompiled headers. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset tidy >/dev/null
run-clang-tidy -p build/tidy -j "$(nproc)" -quiet "$(pwd)/(entry|foundation|binding|platform|host|tests|bench|build/tidy/generated)/"

#!/usr/bin/env bash
# Builds the fuzz targets of the asan preset (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; the tests of that preset share its build) and
# runs every target on a copy of its seed corpus for a bounded time, so a run
# never changes the repository. Exits nonzero on any finding; the reproducer
# is left in the artifacts folder named.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds="${1:-15}"
targets=()
for corpus in fuzz/corpus/*/; do
  targets+=("$(basename "${corpus}")")
done
cmake --preset asan >/dev/null
cmake --build --preset asan --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "${work}/corpus"' EXIT
mkdir -p "${work}/corpus" "${work}/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for corpus in fuzz/corpus/*/; do
  target="$(basename "${corpus}")"
  echo "=== ${target}"
  cp -r "${corpus}" "${work}/corpus/${target}"
  # The targets that drive the loaded plug-in keep the stand-in's records
  # between inputs, so libFuzzer's per-input leak test would fire on every
  # input; LeakSanitizer still checks them when the run ends.
  leaks=1
  case "${target}" in
    answer_fuzz | routine_record_fuzz) leaks=0 ;;
  esac
  if ! "build/asan/bin/${target}" -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=2048 \
      -detect_leaks="${leaks}" -len_control=0 -print_final_stats=1 \
      -artifact_prefix="${work}/artifacts/${target}-" "${work}/corpus/${target}"; then
    echo "fuzz: ${target} found a fault; reproducer in ${work}/artifacts/" >&2
    status=1
  fi
done
if [ "${status}" -eq 0 ]; then
  rm -rf "${work}"
fi
exit "${status}"

#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it (the repository's .clang-format); prints the files. With --fix, formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# The files are checked in batches, one clang-format at a time per core.
mapfile -t off < <(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" sh -c '
  for f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || printf "%s\n" "$f"
  done' sh | sort)
if [ "${#off[@]}" -gt 0 ]; then
  echo "format: clang-format would change these files (scripts/check_format.sh --fix):" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"

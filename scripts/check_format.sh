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
off=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    off+=("$f")
  fi
done
if [ "${#off[@]}" -gt 0 ]; then
  echo "format: clang-format would change these files (scripts/check_format.sh --fix):" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as clang-format writes them"

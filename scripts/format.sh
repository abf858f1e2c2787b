#!/usr/bin/env bash
# Formats every C++ file of the tree (tracked, or new and not ignored) with the repo's
# .clang-format; with --check, changes nothing and fails (listing the files) when one is not
# formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    echo "Not formatted (run scripts/format.sh):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 -P 5 -n 20 clang-format -i --style=file
fi

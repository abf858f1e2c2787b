#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every source file under src/ that the given build compiles
# (default build/asan, which must be configured: it holds compile_commands.json); fails on any
# finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/asan}"
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: configure $build first" >&2; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# GCC's warning options that clang does not know are no finding.
if ! run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet \
  -extra-arg=-Wno-unknown-warning-option "$PWD/src/" >"$log" 2>&1 ||
  grep -q "error:" "$log"; then
  grep -B1 -A3 "error:" "$log" >&2 || cat "$log" >&2
  echo "tidy.sh: findings above (.clang-tidy lists the checks)" >&2
  exit 1
fi
echo "tidy.sh: no findings"

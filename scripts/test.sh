#!/usr/bin/env bash
# Sets up the machine, builds everything with address and undefined-behaviour sanitizers and runs
# every test (the database tests get a throwaway PostgreSQL of their own). Unformatted C++ and
# an include that reaches a layer above its own fail the run before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
scripts/check_includes.sh
jobs=$(nproc)
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
[ -f tests/lsan.supp ] && export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
run_tests=(ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600)
if [ -x tests/server/with_postgres.sh ]; then
  tests/server/with_postgres.sh "${run_tests[@]}"
else
  "${run_tests[@]}"
fi

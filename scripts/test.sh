#!/usr/bin/env bash
# Sets up the machine, builds everything with address and undefined-behaviour sanitizers and runs
# every test (the database tests get a throwaway PostgreSQL of their own); then builds the tests
# that use threads (HTTP, the main-thread queue and dispatcher, the store, the ad and push
# sandboxes' workers, the service's workers and writer) with the thread sanitizer and runs them
# again, runs the fuzz target a short while and the static checks of .clang-tidy. Unformatted C++
# and an include that reaches a layer above its own fail the run before anything is built. ORVANTA_WERROR=ON (CI sets it) turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format.sh --check
scripts/check_includes.sh
jobs=$(nproc)
werror="-DORVANTA_WERROR=${ORVANTA_WERROR:-OFF}"

with_postgres() {
  if [ -x tests/server/with_postgres.sh ]; then
    tests/server/with_postgres.sh "$@"
  else
    "$@"
  fi
}

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF \
  "$werror"
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
[ -f tests/lsan.supp ] && export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
with_postgres ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600

threaded=(engine config platform services server)
targets=(orvanta-leaderboard)
for folder in "${threaded[@]}"; do targets+=("orvanta_${folder}_tests"); done
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_TSAN=ON -DORVANTA_BENCH=OFF \
  -DORVANTA_SDL=OFF "$werror"
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for folder in "${threaded[@]}"; do
  echo "== thread sanitizer: tests/$folder"
  with_postgres "build/tsan/tests/$folder/orvanta_${folder}_tests" --gtest_brief=1
done

# A short run of the request-decoding fuzz target (clang, libFuzzer) from the kept corpus; new
# inputs it finds go to the build folder, not into the tree.
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DORVANTA_FUZZ=ON -DORVANTA_TESTS=OFF \
  -DORVANTA_SDL=OFF -DORVANTA_BENCH=OFF "$werror"
cmake --build build/fuzz -j "$jobs" --target request_decoding_fuzz
mkdir -p build/fuzz/found
build/fuzz/fuzz/request_decoding_fuzz -max_total_time=30 -print_final_stats=1 build/fuzz/found \
  fuzz/corpus

# Real faults that the compiler does not warn about (.clang-tidy), over the game's and the
# service's sources, read through the compile commands of the sanitized build.
scripts/tidy.sh build/asan

# The browser build, played by taps on an emulated phone in headless Chromium.
tests/web/run.sh

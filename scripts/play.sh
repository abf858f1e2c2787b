#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window (extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF
cmake --build build/release --target orvanta
exec build/release/src/app/orvanta "$@"

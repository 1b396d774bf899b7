#!/usr/bin/env bash
# Builds a release of the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZD_TESTS=OFF -DZD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target zombie-defense
exec build/release/zombie-defense "$@"

#!/usr/bin/env bash
# Builds the test build (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
# Windowed tests run under Xvfb; nothing here needs a real display.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZD_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
export SDL_AUDIODRIVER=dummy
cd build/test
# Tests that open a window play the game and judge the picture. They share one X display, where
# a new window takes the focus and a game that loses it pauses under its pause popup, so they run
# one at a time, after the rest.
windowed='Screenshot|StartupFailure|WindowedRender|InstancedRender|SdlBackend|BackendParity|TheWindow|LevelFilesTest.TheFirst'
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" -E "$windowed" "$@"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j1 -R "$windowed" "$@"

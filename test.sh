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
# Tests that open a window play the game for many frames and judge the picture; run beside
# everything else they starve and catch a frame late, so they get two lanes of their own.
windowed='Screenshot|StartupFailure|WindowedRender|InstancedRender|SdlBackend|BackendParity|TheWindow|LevelFilesTest.TheFirst'
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)" -E "$windowed" "$@"
xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j2 -R "$windowed" "$@"

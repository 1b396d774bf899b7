#!/usr/bin/env bash
# The soak: random play over every level at the fastest speed, under AddressSanitizer and
# UndefinedBehaviorSanitizer, for GAME-HOURS of game time (default 1; "5m" for minutes), with
# the resident memory sampled every game minute. Random play opens with a tour of every level, so
# the levels' files, pictures and sounds are loaded before the first samples. Fails on a crash,
# a sanitizer report, or more than 5% growth of resident memory from the second sample to the
# last.
#
#   tools/soak.sh [GAME-HOURS] [SEED]
#
# ZD_SOAK_JOBS sets the build's parallel jobs (default 8), ZD_SOAK_DIR the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

span="${1:-1}"
seed="${2:-20261224}"
if [[ "$span" =~ ^([0-9]+([.][0-9]+)?)m$ ]]; then
    seconds=$(awk -v m="${BASH_REMATCH[1]}" 'BEGIN { printf "%.0f", m * 60 }')
elif [[ "$span" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    seconds=$(awk -v h="$span" 'BEGIN { printf "%.0f", h * 3600 }')
else
    echo "soak: GAME-HOURS is a number of hours (0.5) or of minutes (5m), not '$span'" >&2
    exit 2
fi
if [[ ! "$seed" =~ ^[0-9]{1,9}$ ]]; then
    echo "soak: SEED is a whole number, not '$seed'" >&2
    exit 2
fi
if ((seconds < 60)); then
    echo "soak: play at least one game minute" >&2
    exit 2
fi

build="${ZD_SOAK_DIR:-build/soak}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZD_SANITIZE=ON -DZD_BENCH=OFF >/dev/null
cmake --build "$build" --target zombie-defense -j"${ZD_SOAK_JOBS:-8}" >/dev/null

run="$build/soak-$seed"
rm -rf "$run"
mkdir -p "$run/data"
# Every level unlocked, and coins, stars and cards to spend in the shop and on upgrades.
echo '{"CurrentLevel":11}' >"$run/data/Level"
echo '{"Currencies":[{"Id":1,"Amount":50000},{"Id":2,"Amount":5000},{"Id":4,"Amount":0},{"Id":1,"Amount":50000}]}' >"$run/data/Currencies"
echo '{"Cards":[{"Id":1,"Amount":20},{"Id":2,"Amount":20},{"Id":3,"Amount":20},{"Id":4,"Amount":20},{"Id":5,"Amount":20},{"Id":6,"Amount":20},{"Id":7,"Amount":20}]}' >"$run/data/Cards"

cp -r "$run/data" "$run/data-start"

log="$run/game.log"
echo "soak: $seconds game seconds of random play, seed $seed, in $run"
status=0
# A game that stops making progress is a fault too: the wall-clock bound is generous. The
# sanitizer's quarantine of freed memory is kept small (4 MB, not 256): it fills up slowly at
# this game's rate of frees, so a large one grows the resident memory for most of an hour (32 MB
# did, by 6%) and the growth measured would be the sanitizer's, not the game's.
SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=1:quarantine_size_mb=4" \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS="print_stacktrace=1" \
    timeout --signal=ABRT $((seconds * 4 + 900)) \
    "$build/zombie-defense" --headless --random-input "$seed" --seed "$seed" --seconds "$seconds" \
    --record "$run/input.txt" --report "$run/report.json" --data-dir "$run/data" \
    >"$log" 2>&1 || status=$?

# The choices as they were made, for a replay when the run died before its recording.
{
    echo "# Random play, seed $seed, as logged while it ran"
    sed -n 's/^\[info\] Random input: //p' "$log"
} >"$run/journal.txt"

failed=0
if ((status != 0)); then
    failed=1
    if ((status == 124)); then
        echo "soak: FAIL: the game had not finished after $((seconds * 4 + 900)) s of real time (stopped with SIGABRT)"
    elif ((status > 128)); then
        echo "soak: FAIL: the game died of signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null || echo '?'))"
    else
        echo "soak: FAIL: the game exited with $status"
    fi
fi
reports=$(grep -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$log" || true)
if [[ -n "$reports" ]]; then
    failed=1
    echo "soak: FAIL: sanitizer reports:"
    echo "$reports" | head -20 | sed 's/^/    /'
fi

mapfile -t samples < <(sed -n 's/^\[info\] Resident memory at game minute [0-9]*: \([0-9]*\) kB$/\1/p' "$log")
echo "soak: resident memory every game minute (kB): ${samples[*]:-none}"
if ((${#samples[@]} >= 2)); then
    second=${samples[1]}
    last=${samples[${#samples[@]} - 1]}
    growth=$(awk -v a="$second" -v b="$last" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
    echo "soak: growth from the second sample to the last: $growth%"
    if awk -v a="$second" -v b="$last" 'BEGIN { exit !(b > a * 1.05) }'; then
        failed=1
        echo "soak: FAIL: resident memory grew by more than 5%"
    fi
else
    failed=1
    echo "soak: FAIL: fewer than two memory samples"
fi

levels=$(sed -n 's/^\[info\] Random play in level \([0-9]*\)$/\1/p' "$log" | sort -n | uniq -c |
    awk '{ printf "%s%s (x%s)", sep, $2, $1; sep = ", " }')
echo "soak: levels played: ${levels:-none}"
echo "soak: $(grep -c '^\[info\] Level [0-9]* won$' "$log") won, $(grep -c '^\[info\] Level [0-9]* lost$' "$log") lost, $(grep -c '^\[info\] Random input: ' "$log") inputs"
echo "soak: log $log"
replay="$run/input.txt"
[[ -s "$replay" ]] || replay="$run/journal.txt"
echo "soak: recorded input $run/input.txt; the choices as they were made $run/journal.txt"
echo "soak: replay: cp -r $run/data-start /tmp/zd-replay && $build/zombie-defense --headless --input $replay --seed $seed --seconds $seconds --data-dir /tmp/zd-replay"
if ((failed)); then
    echo "soak: FAILED (seed $seed)"
    exit 1
fi
echo "soak: passed (seed $seed)"

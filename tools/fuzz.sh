#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and runs each for SECONDS (default 60) on a
# scratch copy of its seed corpus in tests/fuzz/corpus/<target>/ (the committed corpus never
# grows). Fails when any target crashes, leaks, times out or breaks a promise, naming the input
# that does it; rerun that input with build/fuzz/fuzz/<target> <file>.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

tools/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_FUZZ=ON \
  -DZD_TESTS=OFF -DZD_BENCH=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zd-fuzz.XXXXXX")
if ! cmake --build "$build" -j"$jobs" --target "${targets[@]}" >"$scratch/build.log" 2>&1; then
  tail -n 40 "$scratch/build.log" >&2
  echo "The fuzz targets do not build (log: $scratch/build.log)" >&2
  exit 1
fi
findings="$build/findings"
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
  seeds="tests/fuzz/corpus/$target"
  if [ ! -d "$seeds" ]; then
    echo "$target: no seed corpus in $seeds" >&2
    failed+=("$target")
    continue
  fi
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  cp -- "$seeds"/* "$corpus"/
  log="$scratch/$target.log"
  echo "Fuzzing $target for ${seconds}s"
  # The largest shipped file is a few KiB; 64 KiB leaves room to grow and keeps runs fast.
  # An input that takes more than 10 s counts as a hang.
  if ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" "$build/fuzz/$target" "$corpus" \
      -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
  else
    failed+=("$target")
    echo "$target FAILED; the end of its log ($log):" >&2
    tail -n 40 "$log" >&2
    for input in $(grep -hoE "written to [^ ]+" "$log" | sed "s|^written to ||"); do
      echo "  reproducer: $input (again: $build/fuzz/$target $input)" >&2
    done
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing failed for: ${failed[*]} (logs and corpora kept in $scratch)" >&2
  exit 1
fi
rm -rf "$scratch"
echo "Fuzzing passed: ${targets[*]}, ${seconds}s each"

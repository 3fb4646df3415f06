#!/usr/bin/env bash
# Runs the fuzz programs for longer than CI does, each for the given number of seconds
# (default 600) on one core per program, with a random seed. New inputs go to
# build-asan/fuzz-corpus/<Program>/, crash and hang inputs to build-asan/fuzz-artifacts/.
# A found input belongs in tests/fuzz/corpus/<Program>/ once the fault is fixed.
#   tools/fuzz.sh [seconds] [Program ...]     e.g. tools/fuzz.sh 3600 PresetFileFuzzer
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
programs=("${@:2}")
if ((${#programs[@]} == 0)); then
    for source in tests/fuzz/*.cpp; do programs+=("$(basename "$source" .cpp)"); done
fi

CC=clang-14 CXX=clang++-14 FERROWIND_BUILD_DIR=build-asan FERROWIND_BUILD_TARGETS="${programs[*]}" \
    tools/build.sh -DFERROWIND_SANITIZE=address,undefined -DFERROWIND_FUZZ=ON -DFERROWIND_BUILD_BENCHMARKS=OFF >/dev/null

export UBSAN_OPTIONS=print_stacktrace=1
mkdir -p build-asan/fuzz-artifacts
pids=()

for program in "${programs[@]}"; do
    mkdir -p "build-asan/fuzz-corpus/$program"
    xvfb-run --auto-servernum build-asan/"$program" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="build-asan/fuzz-artifacts/$program-" \
        "build-asan/fuzz-corpus/$program" "tests/fuzz/corpus/$program" > "build-asan/fuzz-$program.log" 2>&1 &
    pids+=($!)
    echo "$program: log in build-asan/fuzz-$program.log"
done

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
ls build-asan/fuzz-artifacts
exit "$status"

#!/usr/bin/env bash
# Fresh machine to test results: dependencies, then three builds, each with its tests:
#   build/       the optimised build: every test under CTest, with an Xvfb X server for
#                the tests that open windows
#   build-asan/  clang with AddressSanitizer and UndefinedBehaviorSanitizer: every test
#                again, plus the fuzz programs replaying their seed corpora and then
#                fuzzing for a bounded number of runs (tools/fuzz.sh runs them longer)
#   build-tsan/  clang with ThreadSanitizer: the threading test program only
# Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh

run_ctest() {
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
        ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 900 "${@:2}"
}

FERROWIND_BUILD_DIR=build tools/build.sh -DFERROWIND_BUILD_TESTS=ON -DFERROWIND_BUILD_BENCHMARKS=ON -DFERROWIND_BUILD_TOOLS=ON
run_ctest build

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

CC=clang-14 CXX=clang++-14 FERROWIND_BUILD_DIR=build-asan tools/build.sh \
    -DFERROWIND_SANITIZE=address,undefined -DFERROWIND_FUZZ=ON -DFERROWIND_BUILD_BENCHMARKS=OFF
run_ctest build-asan

CC=clang-14 CXX=clang++-14 FERROWIND_BUILD_DIR=build-tsan FERROWIND_BUILD_TARGETS=FerrowindThreadTests tools/build.sh \
    -DFERROWIND_SANITIZE=thread -DFERROWIND_BUILD_BENCHMARKS=OFF -DFERROWIND_BUILD_TOOLS=OFF
run_ctest build-tsan --tests-regex '^(HostThreads|ManyInstances)\.'

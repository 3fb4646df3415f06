#!/usr/bin/env bash
# Fresh machine to test results: dependencies, build, then every test under CTest,
# with an Xvfb X server for the tests that open windows.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh
FERROWIND_BUILD_DIR=build tools/build.sh -DFERROWIND_BUILD_TESTS=ON -DFERROWIND_BUILD_BENCHMARKS=ON -DFERROWIND_BUILD_TOOLS=ON

xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600

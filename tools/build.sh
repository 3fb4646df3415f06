#!/usr/bin/env bash
# Configures and builds the whole tree (plug-in, tests, benchmarks, tools) into build/.
# Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
ccache --max-size=8G >/dev/null 2>&1 || true

build_dir="${FERROWIND_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
# FERROWIND_BUILD_TARGETS, when set, names the only targets to build (space-separated).
read -r -a targets <<< "${FERROWIND_BUILD_TARGETS:-}"
cmake --build "$build_dir" --parallel "$(nproc)" ${targets[@]+--target "${targets[@]}"}

#!/usr/bin/env bash
# Fresh machine to installed plug-in: dependencies, build, then Ferrowind.vst3 into
# ~/.vst3, where VST3 hosts on Linux look for plug-ins.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-dependencies.sh
FERROWIND_BUILD_DIR=build tools/build.sh -DFERROWIND_BUILD_TESTS=OFF -DFERROWIND_BUILD_BENCHMARKS=OFF -DFERROWIND_BUILD_TOOLS=OFF

bundle=build/Ferrowind_artefacts/Release/VST3/Ferrowind.vst3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Ferrowind.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Ferrowind.vst3"

#!/usr/bin/env bash
# Installs everything that building and testing Ferrowind needs on Debian 12 (run as root).
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source               # JUCE 7.0.5 modules and its CMake package
    libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libgl-dev libpng-dev libjpeg-dev
    libgtest-dev googletest libbenchmark-dev
    clang-14 libclang-rt-14-dev llvm-14  # sanitizer and fuzzing builds; llvm-symbolizer for their reports
    xvfb xauth                        # an X server for the editor tests
    fonts-liberation2                 # Liberation Sans stands in for Arial, metric for metric
    fontconfig-config                 # /etc/fonts/fonts.conf, where JUCE looks up the font folders
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

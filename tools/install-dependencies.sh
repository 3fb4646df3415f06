#!/usr/bin/env bash
# Installs what building and testing Ferrowind needs on Debian 12 and is not there yet.
# Run it as yourself: only the package installation needs root, and for a user other
# than root it goes through sudo, after saying which packages it is about to install.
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

((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
        exit 1
    fi
    echo "Installing the missing Debian packages with sudo (it may ask for your password):"
    echo "    ${missing[*]}"
    as_root=(sudo)
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs those Debian 12 packages that the build, the tests and the game need and that are missing.
set -euo pipefail

packages=(
    # building
    clang-16 libclang-rt-16-dev llvm-16 llvm-16-linker-tools libstdc++-12-dev cmake ninja-build make ccache mold pkgconf clang-format git
    # libraries
    libsdl2-dev libepoxy-dev liblua5.1-0-dev libsleef-dev libzip-dev zlib1g-dev libmd-dev libjpeg62-turbo-dev
    libfreetype-dev libfontconfig-dev libenet-dev libopenal-dev libvorbis-dev
    libwebm-dev libvpx-dev libopus-dev
    # speaking the game's lines at build time
    espeak-ng
    # running: a font, and OpenGL with or without a display
    fonts-dejavu-core libgl1 libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0
    # testing
    libgtest-dev libgmock-dev
    # measuring (make bench-ui)
    libbenchmark-dev
    # listening to what the game wrote through the sound device's file output
    sox
    # drawing docs/architecture.svg (tools/draw-architecture)
    graphviz
    # making the Debian package (make package)
    file dpkg-dev
)

if ! command -v dpkg-query >/dev/null; then
    echo "This is not a Debian system. Install the equivalents of these packages yourself: ${packages[*]}"
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "All packages are installed."
    exit 0
fi

asRoot=()
[ "$(id -u)" -eq 0 ] || asRoot=(sudo)
echo "Installing with ${asRoot[*]:+sudo }apt-get: ${missing[*]}"
"${asRoot[@]}" apt-get update -qq
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

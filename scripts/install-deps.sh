#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and benchmark.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libvorbis-dev libmpg123-dev
  libfluidsynth-dev fluidr3mono-gm-soundfont espeak-ng
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  liblua5.4-dev lua5.4 libpixman-1-dev libgif-dev
  xvfb xauth xdotool imagemagick python3 openbox hyperfine
  xfonts-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

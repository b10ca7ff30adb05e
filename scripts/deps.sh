#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need: every
# program that test.sh, play.sh, the scripts of scripts/ and the tests call
# comes from one of these (or from a package every Debian system has).
# Idempotent and quick when everything is already there.
set -euo pipefail

packages=(
  # The sources' listing (the format check) and the compilers: g++ for the
  # builds, gcc for the window closer of the end-to-end tests, clang with its
  # fuzzer and sanitizer run-times for the fuzz build; nm, c++filt (binutils)
  # for the link checks.
  git g++ gcc binutils clang libclang-rt-14-dev cmake ninja-build pkg-config
  # The formatter of the format check, Debian 12's version, the one CI has.
  clang-format-14
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libopenal-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libegl-dev
  zlib1g-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libfluidsynth-dev
  timgm6mb-soundfont
  libenet-dev
  # The end-to-end tests: the X server, keys and clicks, pictures taken and
  # compared (ImageMagick's import, compare and convert), the X library, and
  # a window manager with xprop to see it up.
  xvfb xdotool imagemagick libx11-dev openbox x11-utils
  # The end-to-end runs that listen: a sound server of their own with its
  # recorder (pactl, parec), and sox, which makes the recording a wave file.
  pulseaudio pulseaudio-utils sox
  # scripts/fresh-system.sh: a minimal Debian 12 made in a folder.
  debootstrap
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "deps: these packages are missing and there is no sudo: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
install() { "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
if ! install; then
  "${as_root[@]}" apt-get update
  install
fi

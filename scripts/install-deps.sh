#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: apt skips what is there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  # tests and benchmarks (a comma-decimal locale shows that number texts ignore the locale)
  libgtest-dev libgmock-dev libbenchmark-dev locales
  # images, fonts, painting, window
  libpng-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libcairo2-dev libsdl2-dev libx11-dev
  # network
  libcurl4-openssl-dev
  # the desktop end-to-end test: a virtual display, input and screenshots
  xvfb xauth xdotool x11-apps x11-utils imagemagick
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not build the de_DE.UTF-8 locale; its test will skip" >&2
fi

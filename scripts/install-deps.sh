#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: apt skips what is there.
#   scripts/install-deps.sh          what building and running the application takes
#   scripts/install-deps.sh --test   that, and the test, benchmark and fuzzing toolchain
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # images, fonts, painting, window
  libpng-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libcairo2-dev libsdl2-dev libx11-dev
  # network (OpenSSL's headers for the option that keeps its exit handler out)
  libcurl4-openssl-dev libssl-dev
)
test_packages=(
  # tests, benchmarks and the libFuzzer build (a comma-decimal locale shows that number texts ignore
  # the locale)
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev locales
  # the desktop end-to-end tests: a virtual display, input and screenshots, and the checkers of the
  # installed desktop entry and metainfo
  xvfb xauth xdotool x11-apps x11-utils imagemagick desktop-file-utils appstream
  # a window manager for the desktop tests of a window started iconic
  openbox
)

with_tests=false
case "${1:-}" in
  "") ;;
  --test) with_tests=true ;;
  *)
    echo "usage: scripts/install-deps.sh [--test]" >&2
    exit 2
    ;;
esac
$with_tests && packages+=("${test_packages[@]}")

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

if $with_tests && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not build the de_DE.UTF-8 locale; its test will skip" >&2
fi

#!/usr/bin/env bash
# Installs what is needed, builds the application and its theme, and starts it in a window.
# Settings are environment variables (see the README), for example BANDORA_DENSITY=40 for a larger look.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "bandora-free: no display available: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset." >&2
  exit 1
fi

# A first build here leaves the tests out (their packages come with scripts/test.sh, which turns them on
# in this same folder and builds only what the program has not already built).
flags=()
[ -f build/CMakeCache.txt ] || flags+=(-DBUILD_TESTING=OFF)
bash scripts/configure.sh build "${flags[@]}"
cmake --build build -j "$(nproc)" --target bandora-free
exec build/app/bandora-free "$@"

#!/usr/bin/env bash
# Configures a build folder the one way every script here does, so that a folder made by one script is
# reused by the next: scripts/run.sh and then scripts/test.sh build the program once, and the tests only
# add to it. Whatever changes a compile command (a compiler cache, warnings as errors) is decided here, for
# both.
#   scripts/configure.sh DIR [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: scripts/configure.sh DIR [CMAKE_OPTION...]" >&2; exit 2; }
dir=$1
shift
flags=("$@")
# Warnings are errors in every build CI makes.
[ "${CI:-}" = "true" ] && flags+=(-DBANDORA_WERROR=ON)
# A compiler cache, where one is installed, makes rebuilds (and the second compiler's build) cheap; none
# is needed.
if command -v ccache >/dev/null; then
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null

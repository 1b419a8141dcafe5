#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build with clang in
#                                build-asan/ (the normal build uses the default compiler, so CI sees the
#                                warnings of both)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

# The folder scripts/run.sh builds the program in: what it built is reused, the tests are added.
dir=build
# Benchmarks on explicitly: a build folder first made by scripts/run.sh has them off.
flags=(-DBUILD_TESTING=ON -DBANDORA_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DBUILD_TESTING=ON -DBANDORA_SANITIZE=ON -DBANDORA_BENCH=OFF -DCMAKE_C_COMPILER=clang
         -DCMAKE_CXX_COMPILER=clang++)
  # A build folder configured with another compiler cannot switch: start it afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
fi

jobs=$(nproc)
bash scripts/configure.sh "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A build without GoogleTest has no tests; here that is a failure, not a pass.
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error

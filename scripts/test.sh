#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

dir=build
flags=(-DBUILD_TESTING=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DBANDORA_SANITIZE=ON -DBANDORA_BENCH=OFF)
fi
[ "${CI:-}" = "true" ] && flags+=(-DBANDORA_WERROR=ON)

jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A build without GoogleTest has no tests; here that is a failure, not a pass.
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error

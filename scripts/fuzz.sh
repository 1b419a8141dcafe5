#!/usr/bin/env bash
# Builds every libFuzzer target (each fuzz/<name>.cmake names one target <name>, seeded from
# fuzz/corpus/<name>/) with clang under AddressSanitizer + UndefinedBehaviorSanitizer in build-fuzz/.
#   scripts/fuzz.sh                  build only
#   scripts/fuzz.sh --ci             replay every corpus, then fuzz each target for 60 s
#   scripts/fuzz.sh <name> [seconds] fuzz one target (default 60 s)
# A target's dictionary, fuzz/<name>.dict, is used when present.
# New inputs go to build-fuzz/corpus/<name>/, failing ones to build-fuzz/artifacts/; copy a failing input
# into fuzz/corpus/<name>/ once fixed, so that it replays as a test forever.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

dir=build-fuzz
targets=()
for f in fuzz/*.cmake; do
  [ -e "$f" ] && targets+=("$(basename "$f" .cmake)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

flags=(-DBANDORA_FUZZ=ON -DBUILD_TESTING=OFF -DBANDORA_BENCH=OFF
       -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link)
[ "${CI:-}" = "true" ] && flags+=(-DBANDORA_WERROR=ON)
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --target "${targets[@]}" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

replay() {
  local name=$1
  mkdir -p "fuzz/corpus/$name"
  "$dir/fuzz/$name" -runs=0 -rss_limit_mb=2048 -timeout=10 "fuzz/corpus/$name"
}

fuzz() {
  local name=$1 seconds=$2 dict=()
  mkdir -p "$dir/corpus/$name" "$dir/artifacts" "fuzz/corpus/$name"
  if [ -f "fuzz/$name.dict" ]; then dict=(-dict="fuzz/$name.dict"); fi
  "$dir/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${dict[@]}" \
    -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "fuzz/corpus/$name"
}

case "${1:-}" in
  "")
    ;;
  --ci)
    for t in "${targets[@]}"; do replay "$t"; done
    for t in "${targets[@]}"; do fuzz "$t" 60; done
    ;;
  *)
    fuzz "$1" "${2:-60}"
    ;;
esac

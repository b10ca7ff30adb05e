#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DULMARA_FUZZ=ON >/dev/null
cmake --build build/fuzz --target all_fuzzers
while read -r fuzzer; do
  [[ -n "$fuzzer" ]] || continue
  corpus=build/fuzz/corpus/$fuzzer
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/seeds/$fuzzer ]] && seeds=("fuzz/seeds/$fuzzer")
  echo "fuzz: $fuzzer for ${seconds}s"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    "build/fuzz/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="build/fuzz/" "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
  [[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "fuzz: $fuzzer found a fault" >&2; exit 1; }
done < build/fuzz/fuzzers.txt

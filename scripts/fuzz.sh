#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 60)
# A target fails the script when it stops on a fault or prints a sanitizer
# report; its whole output is shown then, and kept in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DULMARA_FUZZ=ON >/dev/null
cmake --build build/fuzz --target all_fuzzers
mkdir -p build/fuzz/logs
while read -r fuzzer; do
  [[ -n "$fuzzer" ]] || continue
  corpus=build/fuzz/corpus/$fuzzer
  log=build/fuzz/logs/$fuzzer.log
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/seeds/$fuzzer ]] && seeds=("fuzz/seeds/$fuzzer")
  echo "fuzz: $fuzzer for ${seconds}s"
  status=0
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build/fuzz/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="build/fuzz/$fuzzer-" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  if [[ $status -ne 0 ]] || grep -qE "runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer" "$log"; then
    cat "$log" >&2
    echo "fuzz: $fuzzer found a fault (exit $status, log $log)" >&2
    exit 1
  fi
  tail -n 3 "$log"
done < build/fuzz/fuzzers.txt

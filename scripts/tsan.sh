#!/usr/bin/env bash
# Builds the application tests with ThreadSanitizer (build/tsan) and runs the
# sound manager's worker stress test there. Run by hand: ThreadSanitizer
# cannot share a build with AddressSanitizer.
#   scripts/tsan.sh [gtest filter]     (default: SfxWorkerStress.*)
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-SfxWorkerStress.*}
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_C_FLAGS="-fsanitize=thread -O1 -g" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build/tsan --target test_app -j "$(nproc)"
cd build/tsan/tests
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null TSAN_OPTIONS="halt_on_error=1" \
  ./test_app --gtest_filter="$filter"

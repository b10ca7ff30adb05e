#!/usr/bin/env bash
# Installs what is missing, checks the code format, builds the optimised and the
# sanitizer builds and runs every test in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/check-format.sh
# CMAKE_BUILD_PARALLEL_LEVEL, when set, bounds the jobs of the builds and of CTest.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The fuzz targets first, a few seconds each, so that CTest's summary comes last.
scripts/fuzz.sh 5

# The optimised build, which the game is played from, must be free of warnings too.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DULMARA_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DULMARA_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
cd build/asan
exec ctest --output-on-failure -j "$jobs"

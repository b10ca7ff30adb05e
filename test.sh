#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/check-format.sh
jobs=$(nproc)

# The fuzz targets first, a few seconds each, so that CTest's summary comes last.
scripts/fuzz.sh 5

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DULMARA_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
cd build/asan
exec ctest --output-on-failure -j "$jobs"

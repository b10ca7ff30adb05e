#!/usr/bin/env bash
# Builds the optimised build and runs every benchmark (or those named).
#   scripts/bench.sh [BENCH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release
names=("$@")
[[ ${#names[@]} -gt 0 ]] || mapfile -t names < <(find build/release/bench -maxdepth 1 -type f -executable -printf '%f\n' | sort)
for name in "${names[@]}"; do
  echo "== $name"
  "build/release/bench/$name"
done

#!/usr/bin/env bash
# Builds the optimised build and runs every benchmark (or those named), then
# prints every ratio they printed ("ratio: WHAT: N.NNx ...", each against its
# reference in the same run) in one table.
#   scripts/bench.sh [BENCH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release
names=("$@")
[[ ${#names[@]} -gt 0 ]] || mapfile -t names < <(find build/release/bench -maxdepth 1 -type f -executable -printf '%f\n' | sort)
ratios=$(mktemp)
trap 'rm -f "$ratios"' EXIT
for name in "${names[@]}"; do
  echo "== $name"
  "build/release/bench/$name" --benchmark_color=false | tee >(grep '^ratio: ' | sed "s/^ratio: /$name\t/" >>"$ratios")
done
sleep 1  # the last tee's reader
echo
echo "== ratios (above 1: ours is that much faster than its reference)"
awk -F'\t' '{ split($2, parts, ": "); what = parts[1]; rest = substr($2, length(what) + 3);
              printf "%-24s %-72s %s\n", $1, what, rest }' "$ratios"

#!/usr/bin/env bash
# Fails when a C or C++ file of the tree is not in the format of .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run -Werror; then
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi

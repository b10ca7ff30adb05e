#!/usr/bin/env bash
# Fails when a C or C++ file of the tree is not in the format of .clang-format.
# The formatter is clang-format 14 (Debian 12's, the one CI has): another
# version formats some lines otherwise, so the check refuses to run with one.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "format: $formatter is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
version=$("$formatter" --version)
if [[ ! "$version" =~ version\ 14\. ]]; then
  echo "format: $formatter is not clang-format 14: $version" >&2
  exit 1
fi
if ! git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 40 "$formatter" --dry-run -Werror; then
  echo "format: run $formatter -i on the files above" >&2
  exit 1
fi

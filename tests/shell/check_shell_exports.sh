#!/usr/bin/env bash
# The shell library exports its entry and nothing else.
#   check_shell_exports.sh LIBRARY
set -euo pipefail
exported=$(nm -D --defined-only "$1" | awk '{print $3}' | sed 's/@.*//' | sort -u)
if [[ "$exported" != "ProcessShellLoop" ]]; then
  echo "the shell library exports more than its entry:"
  echo "$exported" | grep -vx ProcessShellLoop | c++filt
  exit 1
fi
echo "the shell library exports ProcessShellLoop and nothing else"

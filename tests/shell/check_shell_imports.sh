#!/usr/bin/env bash
# Every symbol the shell library leaves undefined must be exported by the
# program or by a library the shell library itself links.
#   check_shell_imports.sh GAME_DIR
set -euo pipefail
game=$1
shell=$game/libKVShell.so
program=$game/ulmara

defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
{
  nm -D --defined-only "$program" | awk '{print $3}'
  ldd "$shell" | awk '/=> \// {print $3}' | while read -r lib; do
    nm -D --defined-only "$lib" | awk '{print $3}'
  done
} | sed 's/@.*//' | sort -u > "$defined"

missing=$(nm -D --undefined-only "$shell" | awk '$1 == "U" {print $2}' | sed 's/@.*//' \
          | sort -u | comm -23 - "$defined" | grep -v '^__' || true)
if [[ -n "$missing" ]]; then
  echo "the shell library imports what nothing exports:"
  echo "$missing" | c++filt
  exit 1
fi
echo "every import of the shell library is exported"

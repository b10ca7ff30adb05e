#!/usr/bin/env bash
# The program exports the shell's contract and nothing else, every name of
# the contract exists, and every symbol the shell library leaves undefined
# is exported by the program or by a library the shell library itself links.
#   check_shell_imports.sh GAME_DIR CONTRACT_LIST...
set -euo pipefail
game=$1
shift
shell=$game/libKVShell.so
program=$game/ulmara

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The C and C++ run-time's own names: where the program holds a copy of one
# (an inline function of the standard library), the linker exports it so that
# the run-time binds to one copy; it is not an export of ours.
ldd "$program" | awk '/=> \// {print $3}' | grep -E '/lib(c|m|stdc\+\+|gcc_s)\.so' \
  | while read -r lib; do nm -D --defined-only "$lib" | awk '{print $3}'; done \
  | sed 's/@.*//' | sort -u > "$work/runtime"

# The program's exports, as the demangler writes them. The linker's own
# markers (_edata, _end, __bss_start, ...) are not exports of ours.
nm -D --defined-only "$program" | awk '{print $3}' | sed 's/@.*//' | grep -v '^_[_A-Za-z]*$' \
  | sort -u | comm -23 - "$work/runtime" | c++filt | sort -u > "$work/exported"

# The contract's names and patterns.
grep -h -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$@" \
  | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' | sort -u > "$work/contract"

while IFS= read -r name; do
  if [[ "$name" == *'*' ]]; then
    matched=0
    while IFS= read -r symbol; do
      # shellcheck disable=SC2053  # the contract's name is the pattern
      if [[ "$symbol" == $name ]]; then matched=1; break; fi
    done < "$work/exported"
  else
    matched=0
    grep -qxF -- "$name" "$work/exported" && matched=1
  fi
  if [[ $matched -eq 0 ]]; then
    echo "the contract names what the program does not export: $name"
    failed=1
  fi
done < "$work/contract"

while IFS= read -r symbol; do
  listed=0
  while IFS= read -r name; do
    # shellcheck disable=SC2053
    if [[ "$symbol" == "$name" || ( "$name" == *'*' && "$symbol" == $name ) ]]; then
      listed=1
      break
    fi
  done < "$work/contract"
  if [[ $listed -eq 0 ]]; then
    echo "the program exports what the contract does not name: $symbol"
    failed=1
  fi
done < "$work/exported"

{
  nm -D --defined-only "$program" | awk '{print $3}'
  ldd "$shell" | awk '/=> \// {print $3}' | while read -r lib; do
    nm -D --defined-only "$lib" | awk '{print $3}'
  done
} | sed 's/@.*//' | sort -u > "$work/defined"

missing=$(nm -D --undefined-only "$shell" | awk '$1 == "U" {print $2}' | sed 's/@.*//' \
          | sort -u | comm -23 - "$work/defined" | grep -v '^__' || true)
if [[ -n "$missing" ]]; then
  echo "the shell library imports what nothing exports:"
  echo "$missing" | c++filt
  failed=1
fi
if [[ $failed -ne 0 ]]; then exit 1; fi
echo "the program exports the shell's contract, and every import of the shell library"

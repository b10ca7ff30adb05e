#!/usr/bin/env bash
# Fails when a library's archive uses a symbol that neither the archive nor
# the libraries it links (nor the C and C++ run-time) define, and when a
# library links itself through others (a circle).
#   check_library_links.sh MANIFEST PLATFORM_LIBRARY
# MANIFEST: a line per library: name, archive, the files of what it links.
set -euo pipefail
manifest=$1
platform=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

defined_by() {  # the external symbols a file defines
  case "$1" in
    *.a) nm --defined-only --extern-only --format=posix "$1" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' ;;
    *) nm -D --defined-only --format=posix "$1" | awk '{print $1}' ;;
  esac | sed 's/@.*//'
}

# Each file's symbols are read once, into a sorted list of their own: most
# archives are linked by many libraries.
declare -A symbols=()
read_symbols() {  # the list's file in symbols[FILE]
  [[ -n "${symbols[$1]:-}" ]] && return
  local list=$work/symbols.${#symbols[@]}
  defined_by "$1" | sort -u > "$list"
  symbols[$1]=$list
}

# The run-time every program has: the C and C++ libraries, libm, libgcc and
# the sanitizers' run-times, as the platform library was linked with them.
ldd "$platform" | awk '/=> \// {print $3}' \
  | grep -E '/lib(c|m|stdc\+\+|gcc_s|pthread|dl|asan|ubsan|lsan|tsan)\.so' \
  | while read -r lib; do defined_by "$lib"; done | sort -u > "$work/runtime"

failed=0
while read -r name archive deps; do
  [[ -n "$name" ]] || continue
  for dep in $deps; do
    if [[ "$dep" == "$archive" ]]; then
      echo "$name links itself through the libraries it links"
      failed=1
    fi
  done
  lists=("$work/runtime")
  for file in "$archive" $deps; do
    read_symbols "$file"
    lists+=("${symbols[$file]}")
  done
  sort -m -u "${lists[@]}" > "$work/known"
  nm --undefined-only --format=posix "$archive" 2>/dev/null \
    | awk 'NF >= 2 && $2 == "U" {print $1}' | sed 's/@.*//' | sort -u \
    | comm -23 - "$work/known" | grep -v -e '^__' -e '^_GLOBAL_OFFSET_TABLE_$' > "$work/missing" || true
  if [[ -s "$work/missing" ]]; then
    echo "$name uses what neither it nor the libraries it links define:"
    c++filt < "$work/missing" | sed 's/^/  /'
    failed=1
  fi
done < "$manifest"
if [[ $failed -ne 0 ]]; then exit 1; fi
echo "every library links what it uses"

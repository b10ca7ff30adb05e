#!/usr/bin/env bash
# Fails when a subsystem's code includes, or its library links, a folder of a
# higher layer than its own.
#   check_layer_order.sh SOURCE_DIR LAYER_MANIFEST FOLDER...
# FOLDER...: the subsystem folders from the lowest layer up.
# LAYER_MANIFEST: a line per library: name, folder, then name:folder of each
# library it links directly.
set -euo pipefail
source_dir=$1
manifest=$2
shift 2

declare -A rank
r=0
for folder in "$@"; do
  rank[${folder%%/*}]=$r
  r=$((r + 1))
done
rank_of() {  # the layer of a path's top folder, or nothing when it is no subsystem
  echo "${rank[${1%%/*}]:-}"
}

failed=0
tops=()
for folder in "$@"; do
  [[ -d "$source_dir/${folder%%/*}" ]] && tops+=("${folder%%/*}")
done
# One pass over every include of the subsystems' code.
if ! (cd "$source_dir" && grep -rnE '^\s*#\s*include "[^"]+/' "${tops[@]}" \
        --include='*.cpp' --include='*.h' --include='*.c' || true) \
    | awk -v order="${tops[*]}" '
        BEGIN { n = split(order, t, " "); for (i = 1; i <= n; i++) rank[t[i]] = i }
        {
          file = $0; sub(/:.*/, "", file)
          split(file, f, "/")
          target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
          split(target, g, "/")
          if ((g[1] in rank) && rank[g[1]] > rank[f[1]]) {
            print file " includes " target ", of a higher layer"; bad = 1
          }
        }
        END { exit bad }'; then
  failed=1
fi

while read -r name folder deps; do
  [[ -n "$name" ]] || continue
  own=$(rank_of "$folder")
  [[ -n "$own" ]] || continue
  for dep in $deps; do
    other=$(rank_of "${dep#*:}")
    if [[ -n "$other" && "$other" -gt "$own" ]]; then
      echo "$name ($folder) links ${dep%%:*} (${dep#*:}), of a higher layer"
      failed=1
    fi
  done
done < "$manifest"
if [[ $failed -ne 0 ]]; then exit 1; fi
echo "no folder includes or links one above it"

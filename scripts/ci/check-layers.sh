#!/bin/bash
# Each folder of the core may include only the folders below it; a header of a
# folder above is a layering mistake even when it compiles. The table is the
# include graph that docs/architecture.md draws.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$top"

declare -A allowed=(
  [platform]="platform"
  [translator]="translator platform"
  [project]="project translator platform"
  [check]="check project translator platform tools/pilrc"
  [compile]="compile check project translator platform"
  [storymap]="storymap translator platform"
  [lsp]="lsp check project translator platform tools/pilrc"
  [cli]="cli compile check lsp storymap project translator platform"
  [ui]="ui compile check storymap project translator platform"
  [tools/common]="tools/common platform"
  [tools/pilrc]="tools/pilrc tools/common platform"
  [tools/build_prc]="tools/build_prc tools/common platform"
)

folder_of() {
  case "$1" in
    tools/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

mistakes=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r hit; do
    file="${hit%%:*}"
    included="$(echo "$hit" | sed -E 's/^[^:]*:[0-9]+:#include "([^"]+)".*/\1/')"
    target="$(folder_of "$included")"
    [ -n "$target" ] || continue
    [ -d "$target" ] || continue
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "$file includes $included: $layer may include only ${allowed[$layer]}"
      mistakes=$((mistakes + 1))
    fi
  done < <(git ls-files "$layer" | grep -E '\.(cpp|h)$' | xargs -r grep -HnE '^#include "' || true)
done
if [ "$mistakes" -gt 0 ]; then
  echo "$mistakes include(s) cross a layer the wrong way"
  exit 1
fi
echo "every include goes down the layers"

#!/usr/bin/env bash
# Draws the bundled example story's map into docs/story-map.svg with korac.
#   scripts/make-story-map.sh [KORAC]   (default: out/bin/korac)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
korac="${1:-$root/out/bin/korac}"
"$korac" map "$root/examples/story/story.txt" -o "$root/docs/story-map.svg"
echo "wrote docs/story-map.svg"

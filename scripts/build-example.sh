#!/usr/bin/env bash
# Builds the programs (not the tests or benchmarks) and compiles the bundled
# example into a PRC file.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$top" -B "$top/out" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$top/out" -j2 --target kora korac pilrc build-prc
work="$top/out/example"
rm -rf "$work"
cp -r "$top/examples/story" "$work"
if [ -x "$top/out/bin/korac" ] && "$top/out/bin/korac" build --help > /dev/null 2>&1; then
  "$top/out/bin/korac" build "$work/story.txt.krv" --overwrite
  echo
  echo "Built $work/story.prc; its resources:"
  perl "$top/scripts/list-prc.pl" "$work/story.prc"
else
  "$top/out/bin/korac" translate "$work/story.txt" --scenario-name 丘の上の家 --author ソラ工房 \
    --date 2026/12/12 --palm-name 丘の上の家 --large-icon icon.bmp --small-icon icon_small.bmp \
    --title-picture title.bmp
  echo "Wrote $work/story.txt.RCP; its first lines:"
  head -n 12 "$work/story.txt.RCP" | iconv -f CP932 -t UTF-8
fi

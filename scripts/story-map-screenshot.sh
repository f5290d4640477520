#!/usr/bin/env bash
# Opens the example project (or the project story.txt.krv in FOLDER) in kora
# under Xvfb, chooses View > Story Map with the keyboard, clicks a scene and
# keeps a screenshot of the screen.
#   scripts/story-map-screenshot.sh KORA OUTPUT.png [FOLDER]
# KORA_SHOT_CLICK="X Y" clicks there in the map window first; docs/story-map-window.png:
#   KORA_SHOT_CLICK="450 358" scripts/story-map-screenshot.sh out/bin/kora docs/story-map-window.png
# KORA_SHOT_OPEN="X Y" double-clicks there first (a box of an overview opens
# its detail). docs/story-map-overview.png and docs/story-map-detail.png show
# the story the map benchmark measures:
#   out/bench/storymap/story_map_bench --write-story /tmp/big/story.txt
#   cp examples/story/story.txt.krv /tmp/big/
#   scripts/story-map-screenshot.sh out/bin/kora docs/story-map-overview.png /tmp/big
#   KORA_SHOT_OPEN="X Y" scripts/story-map-screenshot.sh out/bin/kora docs/story-map-detail.png /tmp/big
# Needs xvfb-run, xdotool and ImageMagick (import, convert).
set -euo pipefail
kora="$1"
keep="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "${3:-$root/examples/story}" "$work/novel"
export XDG_CONFIG_HOME="$work/config"
export KORA_SHOT_PROGRAM="$kora" KORA_SHOT_PROJECT="$work/novel/story.txt.krv" KORA_SHOT_WORK="$work"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -eu
  unset QT_QPA_PLATFORM
  "$KORA_SHOT_PROGRAM" "$KORA_SHOT_PROJECT" > "$KORA_SHOT_WORK/kora.log" 2>&1 &
  pid=$!
  for attempt in $(seq 1 50); do
    sleep 0.2
    main="$(xdotool search --name "koraコンパイラ" 2> /dev/null | head -1)" || true
    [ -n "$main" ] && break
  done
  xdotool windowactivate --sync "$main" 2> /dev/null || xdotool windowfocus --sync "$main"
  xdotool key --window "$main" alt+v
  sleep 0.5
  xdotool key s
  for attempt in $(seq 1 50); do
    sleep 0.2
    map="$(xdotool search --name "ストーリーマップ" 2> /dev/null | head -1)" || true
    [ -n "$map" ] && break
  done
  xdotool windowmove "$map" 0 0 windowsize "$map" 1280 800
  # A large story takes a moment to draw.
  sleep "${KORA_SHOT_WAIT:-1}"
  if [ -n "${KORA_SHOT_OPEN:-}" ]; then
    xdotool mousemove --window "$map" ${KORA_SHOT_OPEN} click --repeat 2 --delay 80 1
    sleep "${KORA_SHOT_WAIT:-1}"
  fi
  if [ -n "${KORA_SHOT_CLICK:-}" ]; then
    xdotool mousemove --window "$map" ${KORA_SHOT_CLICK} click 1
    sleep 0.5
  fi
  import -window root "$KORA_SHOT_WORK/screen.png"
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
'
convert "$work/screen.png" -trim +repage "$keep"
echo "kept $keep"

#!/usr/bin/env bash
# Starts kora in a real window under Xvfb, takes a screenshot and checks that
# it shows something. With a second argument the screenshot, trimmed to the
# window, is kept there; a third names a project file for kora to open.
# docs/main-window.png is made from a copy of examples/story:
#   cp -r examples/story /home/sora/novel
#   tests/ui/smoke_xvfb.sh out/bin/kora docs/main-window.png /home/sora/novel/story.txt.krv
# Exit 77 means skipped: no X server tools on this machine.
set -euo pipefail
kora="$1"
keep="${2:-}"
project="${3:-}"
for tool in xvfb-run import convert; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool not found: smoke test skipped"
    exit 77
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh settings store in the scratch folder: the first start writes there.
export XDG_CONFIG_HOME="$work/config"
export KORA_SMOKE_WORK="$work" KORA_SMOKE_PROGRAM="$kora" KORA_SMOKE_PROJECT="$project"

xvfb-run -a -s "-screen 0 480x640x24" bash -c '
  set -u
  unset QT_QPA_PLATFORM
  if [ -n "$KORA_SMOKE_PROJECT" ]; then
    "$KORA_SMOKE_PROGRAM" "$KORA_SMOKE_PROJECT" > "$KORA_SMOKE_WORK/kora.log" 2>&1 &
  else
    "$KORA_SMOKE_PROGRAM" > "$KORA_SMOKE_WORK/kora.log" 2>&1 &
  fi
  pid=$!
  shown=0
  for attempt in $(seq 1 50); do
    sleep 0.2
    kill -0 "$pid" 2> /dev/null || break
    import -window root "$KORA_SMOKE_WORK/screen.png" 2> /dev/null || continue
    spread="$(convert "$KORA_SMOKE_WORK/screen.png" -format "%[fx:standard_deviation]" info:)"
    if [ "$spread" != "0" ]; then shown=1; break; fi
  done
  # Let the window finish painting before the kept screenshot.
  if [ "$shown" = 1 ]; then sleep 1; import -window root "$KORA_SMOKE_WORK/screen.png"; fi
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  [ "$shown" = 1 ]
' || { echo "kora showed nothing"; cat "$work/kora.log" 2> /dev/null || true; exit 1; }

if [ ! -f "$XDG_CONFIG_HOME/KORA SCENARIO COMPILER.ini" ]; then
  echo "the first start wrote no settings store"
  exit 1
fi
if [ -n "$keep" ]; then convert "$work/screen.png" -trim +repage "$keep"; fi
echo "kora window shown"

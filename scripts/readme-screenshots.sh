#!/usr/bin/env bash
# Takes README's screenshots of the window under Xvfb: the main window with
# the example project open, the File menu with Recent Projects open, and Check
# on the example story with one jump to a label no scene bears.
#   scripts/readme-screenshots.sh KORA DOCS_FOLDER
# writes DOCS_FOLDER/main-window.png, DOCS_FOLDER/file-menu.png and
# DOCS_FOLDER/screenshots/check.png.
# Needs xvfb-run, xdotool and ImageMagick (import, convert).
set -euo pipefail
kora="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
docs="$(cd "$2" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
# A fixed folder, so that the paths the pictures show read plainly.
work=/tmp/kora-readme
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$docs/screenshots"
cp -r "$root/examples/story" "$work/novel"
cp -r "$root/examples/story" "$work/umi"
# Each project names its own source, as a project saved there would.
for folder in novel umi; do
  python3 - "$work/$folder/story.txt.krv" "$work/$folder/story.txt" <<'PY'
import sys
project, source = sys.argv[1], sys.argv[2]
lines = open(project, "rb").read().split(b"\r\n")
lines[0] = source.encode("cp932")
open(project, "wb").write(b"\r\n".join(lines))
PY
done
export XDG_CONFIG_HOME="$work/config"
export KORA_SHOT_PROGRAM="$kora" KORA_SHOT_WORK="$work"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -eu; [ -n "${KORA_SHOT_TRACE:-}" ] && set -x
  unset QT_QPA_PLATFORM
  main_window() {
    for attempt in $(seq 1 50); do
      sleep 0.2
      main="$(xdotool search --name "koraコンパイラ" 2> /dev/null | head -1)" || true
      [ -n "$main" ] && break
    done
    xdotool windowmove "$main" 0 0
    xdotool windowactivate --sync "$main" 2> /dev/null || xdotool windowfocus --sync "$main"
    sleep 1
  }
  # An earlier project, so that Recent Projects lists two.
  "$KORA_SHOT_PROGRAM" "$KORA_SHOT_WORK/umi/story.txt.krv" > "$KORA_SHOT_WORK/kora.log" 2>&1 &
  pid=$!
  main_window
  xdotool key --window "$main" alt+f
  sleep 0.5
  xdotool key x 2> /dev/null || true
  wait "$pid" 2> /dev/null || true

  "$KORA_SHOT_PROGRAM" "$KORA_SHOT_WORK/novel/story.txt.krv" >> "$KORA_SHOT_WORK/kora.log" 2>&1 &
  pid=$!
  main_window
  import -window root "$KORA_SHOT_WORK/main.png"
  xdotool key --window "$main" alt+f
  sleep 0.5
  xdotool key Down Down Right
  sleep 0.7
  import -window root "$KORA_SHOT_WORK/menu.png"
  xdotool key Escape Escape Escape
  sleep 0.3
  # One jump to a label no scene bears, then Check.
  python3 - "$KORA_SHOT_WORK/novel/story.txt" <<PY
import sys
path = sys.argv[1]
text = open(path, "rb").read().decode("cp932")
open(path, "wb").write(text.replace("#JUMP 丘\r\n", "#JUMP 岡\r\n", 1).encode("cp932"))
PY
  xdotool key --window "$main" alt+k
  sleep 2
  # The translation window with the log, beside the main window.
  for window in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
    [ "$window" = "$main" ] || xdotool windowmove "$window" 340 0
  done
  sleep 0.5
  import -window root "$KORA_SHOT_WORK/check.png"
  kill "$pid"; wait "$pid" 2> /dev/null || true
'
convert "$work/main.png" -trim +repage "$docs/main-window.png"
convert "$work/menu.png" -trim +repage "$docs/file-menu.png"
convert "$work/check.png" -trim +repage "$docs/screenshots/check.png"
echo "kept $docs/main-window.png $docs/file-menu.png $docs/screenshots/check.png"

#!/usr/bin/env bash
# Compiles a large generated story (1,890 scenes, about 20 MB) in kora under
# Xvfb, keeps a screenshot of the main window while the compile runs, with
# its stage and progress bar in the status bar, then stops kora with a signal
# and reports how long it took to quit.
#   scripts/compile-progress-screenshot.sh KORA OUTPUT.png [SECONDS]
# SECONDS: how long after Compile the screenshot is taken (default 1).
# KORA_SHOT_SIGNAL: the signal sent then (default TERM; INT, HUP).
# Needs xvfb-run, xdotool and ImageMagick (import).
set -euo pipefail
kora="$1"
keep="$2"
after="${3:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/story" "$work/novel"
python3 - "$work/novel/story.txt" <<'PY'
import sys
text = ("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。")
scenes = 1890
lines = []
for scene in range(1, scenes + 1):
    following = scene % scenes + 1
    lines.append(f":s{scene}")
    lines.append("#PICTURE hill.bmp")
    lines.extend([text] * 75)
    lines.append(f"#JUMP s{following}")
with open(sys.argv[1], "wb") as story:
    story.write(("\r\n".join(lines) + "\r\n").encode("shift_jis"))
PY
export XDG_CONFIG_HOME="$work/config"
export KORA_SHOT_PROGRAM="$kora" KORA_SHOT_PROJECT="$work/novel/story.txt.krv"
export KORA_SHOT_WORK="$work" KORA_SHOT_AFTER="$after" KORA_SHOT_SIGNAL="${KORA_SHOT_SIGNAL:-TERM}"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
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
  sleep 0.5
  xdotool key --window "$main" alt+c
  sleep "$KORA_SHOT_AFTER"
  import -window "$main" "$KORA_SHOT_WORK/shot.png"
  started=$(date +%s%N)
  kill -"$KORA_SHOT_SIGNAL" "$pid"
  status=0
  wait "$pid" || status=$?
  ended=$(date +%s%N)
  echo "kora ended with status $status, $(( (ended - started) / 1000000 )) ms after SIG$KORA_SHOT_SIGNAL"
'
cp "$work/shot.png" "$keep"
sed -n "1,20p" "$work/kora.log"
ls "$work/novel"

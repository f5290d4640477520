#!/usr/bin/env bash
# Fault trials of korac build, as a careful tester runs them: signals at
# random moments while a slowed pilrc runs, two builds of one folder started
# milliseconds apart, builds on a nearly full disk, a failing build after
# --overwrite, and hostile output names. For each row it counts the runs
# that changed, lost or left a file in the source folder; a PRC that is
# neither the old one nor a whole new one counts as changed. Prints one line
# per row and exits 1 when any count is not zero.
#
#   fault_trials.sh PROGRAM_DIR EXAMPLE_DIR [SIGNAL_RUNS PAIRS DISK_RUNS]
#
# PROGRAM_DIR holds korac, pilrc and build-prc; EXAMPLE_DIR the example
# scenario with its project. The full-disk row needs root (a small tmpfs);
# without it the row is skipped.
set -uo pipefail
program_dir="$(cd "$1" && pwd)" example="$(cd "$2" && pwd)"
signal_runs="${3:-100}" pairs="${4:-20}" disk_runs="${5:-40}"
export SOURCE_DATE_EPOCH=1700000000

root="$(mktemp -d)"
cleanup() {
  mountpoint -q "$root/disk" 2>/dev/null && umount "$root/disk"
  rm -rf "$root"
}
trap cleanup EXIT
export TMPDIR="$root/tmp"
mkdir -p "$TMPDIR"

# The program folder: korac and build-prc as built, pilrc behind a wrapper
# that waits first (KORA_TRIAL_DELAY seconds) or fails (KORA_TRIAL_FAIL), so
# that a signal lands while a tool runs. The wrapper asks the real pilrc to
# end when it is asked to.
bin="$root/bin"
mkdir -p "$bin/yokogaki" "$bin/tategaki"
cp "$program_dir/korac" "$program_dir/build-prc" "$bin/"
cp "$program_dir/pilrc" "$bin/pilrc.real"
cat > "$bin/pilrc" <<'WRAPPER'
#!/bin/sh
[ -n "${KORA_TRIAL_FAIL:-}" ] && exit 1
sleep "${KORA_TRIAL_DELAY:-0}"
exec "$(dirname "$0")/pilrc.real" "$@"
WRAPPER
chmod +x "$bin/pilrc"
printf 'player code' > "$bin/yokogaki/code0001.grc"
printf 'player data' > "$bin/yokogaki/data0001.grc"
printf 'player code' > "$bin/tategaki/code0001.grc"

# A source folder: the example, an old PRC, and user files of every name the
# compile makes or copies.
make_folder() {
  local folder="$1"
  mkdir -p "$folder"
  cp "$example"/* "$folder/"
  sed -i "1s|.*|$folder/story.txt\r|" "$folder/story.txt.krv"
  printf 'old prc' > "$folder/story.prc"
  for name in pilrc build-prc story.txt.RCP code0001.grc tSTR03e8.bin uSER0001.bin log.txt; do
    printf 'user file %s' "$name" > "$folder/$name"
  done
}

# Everything but the PRC and the project, files with their content hash.
snapshot() {
  (cd "$1" && {
    find . -mindepth 1 -type f ! -name story.prc ! -name story.txt.krv -exec sha256sum {} + |
      awk '{ print $1, $2 }'
    find . -mindepth 1 ! -type f -printf '%y %p\n'
  } | sort -k2)
}

# The reference PRC: what a whole build makes from the same folder.
reference="$root/reference"
make_folder "$reference"
KORA_TRIAL_DELAY=0 "$bin/korac" build "$reference/story.txt.krv" --standalone --overwrite \
  2>/dev/null || { echo "fault trials: the reference build failed"; exit 1; }
new_prc="$(sha256sum < "$reference/story.prc")"
old_prc="$(printf 'old prc' | sha256sum)"

# Compares a folder with its snapshot: counts into changed, lost, left.
judge() {
  local folder="$1" before="$2" after prc_sum counts
  after="$(snapshot "$folder")"
  prc_sum="$(sha256sum < "$folder/story.prc" 2>/dev/null || echo missing)"
  counts="$(awk 'NR == FNR { had[$2] = $1; next } { has[$2] = $1 }
    END {
      for (n in had) { if (!(n in has)) lost = 1; else if (has[n] != had[n]) changed = 1 }
      for (n in has) if (!(n in had)) { left = 1; print n > "/dev/stderr" }
      print changed + 0, lost + 0, left + 0
    }' <(echo "$before") <(echo "$after"))"
  read -r bad_changed bad_lost bad_left <<< "$counts"
  if [ "$prc_sum" = missing ]; then bad_lost=1
  elif [ "$prc_sum" != "$old_prc" ] && [ "$prc_sum" != "$new_prc" ]; then bad_changed=1; fi
  [ -f "$folder/story.txt.krv" ] || bad_lost=1
  changed=$((changed + bad_changed)) lost=$((lost + bad_lost)) left=$((left + bad_left))
}

report() {
  printf '%-28s runs %4d  changed %d  lost %d  left %d%s\n' "$1" "$2" "$changed" "$lost" "$left" \
    "${3:-}"
  failures=$((failures + changed + lost + left))
}
failures=0

# Signals at random moments, SIGTERM, SIGHUP and SIGINT in turn.
changed=0 lost=0 left=0 odd_status=0
signals=(TERM HUP INT)
for ((i = 0; i < signal_runs; i++)); do
  folder="$root/signal/$i"
  make_folder "$folder"
  before="$(snapshot "$folder")"
  KORA_TRIAL_DELAY=0.3 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null &
  pid=$!
  sleep "0.$((RANDOM % 60))"
  signal="${signals[$((i % 3))]}"
  kill -s "$signal" "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  case "$status" in 0 | 129 | 130 | 143) ;; *) odd_status=$((odd_status + 1)) ;; esac
  sleep 0.05  # a tool still running would write now
  judge "$folder" "$before"
  rm -rf "$folder"
done
report "signals (TERM/HUP/INT)" "$signal_runs" "  other exit status $odd_status"
failures=$((failures + odd_status))

# Two builds of one folder started milliseconds apart: both end, one after
# the other, and the PRC is a whole one.
changed=0 lost=0 left=0 not_built=0
for ((i = 0; i < pairs; i++)); do
  folder="$root/pair/$i"
  make_folder "$folder"
  before="$(snapshot "$folder")"
  KORA_TRIAL_DELAY=0.2 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null &
  first=$!
  sleep "0.00$((RANDOM % 10))"
  KORA_TRIAL_DELAY=0.2 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null
  second=$?
  wait "$first"
  first=$?
  [ "$first" -eq 0 ] && [ "$second" -eq 0 ] || not_built=$((not_built + 1))
  judge "$folder" "$before"
  rm -rf "$folder"
done
report "two builds at once" "$pairs" "  not both built $not_built"
failures=$((failures + not_built))

# A failing build after --overwrite keeps the old PRC.
changed=0 lost=0 left=0 old_kept=0
for ((i = 0; i < 10; i++)); do
  folder="$root/fail/$i"
  make_folder "$folder"
  before="$(snapshot "$folder")"
  KORA_TRIAL_FAIL=1 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null
  [ "$(cat "$folder/story.prc")" = "old prc" ] && old_kept=$((old_kept + 1))
  judge "$folder" "$before"
  rm -rf "$folder"
done
report "overwrite, then failure" 10 "  old PRC kept $old_kept/10"
failures=$((failures + 10 - old_kept))

# Hostile output names: each is refused or built where it points; nothing
# else in the folder changes.
changed=0 lost=0 left=0 runs=0
mkdir -p "$root/elsewhere"
for output in story.txt story.txt.krv icon.bmp title.bmp --help.prc -t.prc ./story.prc \
  "$root/elsewhere/story.prc" STORY.PRC; do
  folder="$root/names/$runs"
  make_folder "$folder"
  sed -i "2s|.*|$output\r|" "$folder/story.txt.krv"
  before="$(snapshot "$folder")"
  "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
  # A new PRC under the hostile name is what was asked for, not left over.
  case "$output" in
    *.prc | *.PRC) [ "$output" != ./story.prc ] && rm -f "$folder/$output" ;;
  esac
  judge "$folder" "$before"
  runs=$((runs + 1))
  rm -rf "$folder"
done
report "hostile output names" "$runs"

# A nearly full disk: the source folder and the work area on a small tmpfs,
# swept across the free space left.
if [ "$(id -u)" -eq 0 ] && [ "$disk_runs" -gt 0 ]; then
  changed=0 lost=0 left=0 built=0
  mkdir -p "$root/disk"
  if mount -t tmpfs -o size=4m tmpfs "$root/disk" 2>/dev/null; then
    for ((i = 0; i < disk_runs; i++)); do
      rm -rf "$root/disk"/*
      folder="$root/disk/story"
      make_folder "$folder"
      before="$(snapshot "$folder")"
      free_kb=$(df -k --output=avail "$root/disk" | tail -1)
      fill_kb=$((free_kb - i * free_kb / disk_runs - 1))
      [ "$fill_kb" -gt 0 ] && head -c "$((fill_kb * 1024))" /dev/zero > "$root/disk/filler" 2>/dev/null
      mkdir -p "$root/disk/tmp"
      TMPDIR="$root/disk/tmp" "$bin/korac" build "$folder/story.txt.krv" --standalone \
        --overwrite 2>/dev/null && built=$((built + 1))
      judge "$folder" "$before"
    done
    umount "$root/disk"
    report "full disk" "$disk_runs" "  built $built"
  else
    echo "full disk: skipped (no tmpfs)"
  fi
else
  echo "full disk: skipped (needs root and DISK_RUNS > 0)"
fi

echo "$((failures == 0 ? 1 : 0)) passed, $((failures == 0 ? 0 : 1)) failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Fault trials of korac build, as a careful tester runs them: signals at
# random moments while a slowed pilrc runs, two builds of one folder started
# milliseconds apart, builds on a nearly full disk, a failing build after
# --overwrite, and hostile output names. For each row it counts the runs
# that changed, lost or left a file in the source folder; a PRC that is
# neither the old one nor a whole new one counts as changed. Prints one line
# per row and exits 1 when any count is not zero.
#
#   fault_trials.sh PROGRAM_DIR EXAMPLE_DIR [SIGNAL_RUNS PAIRS DISK_RUNS
#                   PROMPT_RUNS MEMORY_KB]
#
# PROGRAM_DIR holds korac, pilrc and build-prc; EXAMPLE_DIR the example
# scenario with its project. The full-disk row needs root (a small tmpfs);
# without it the row is skipped. The later rows: a copied project, outputs
# that are links, staged files of a killed build, pictures larger than the
# memory, oversized and malformed fields, a hostile temporary folder (with a
# second user racing the build where one can be made: as root, a throwaway
# user), and (PROMPT_RUNS times) a stop
# during the translation of 20 MB of bare CRs, which must end the build
# within a second. The pictures are tried with MEMORY_KB of address space
# (ulimit -v; 0: no limit, as a sanitizer build needs).
set -uo pipefail
program_dir="$(cd "$1" && pwd)" example="$(cd "$2" && pwd)"
signal_runs="${3:-100}" pairs="${4:-20}" disk_runs="${5:-40}" prompt_runs="${6:-3}"
memory_kb="${7:-1000000}"
export SOURCE_DATE_EPOCH=1700000000

root="$(mktemp -d)"
trial_user="" racer=""
cleanup() {
  mountpoint -q "$root/disk" 2>/dev/null && umount "$root/disk"
  [ -n "$racer" ] && kill "$racer" 2>/dev/null && wait "$racer" 2>/dev/null
  rm -rf "$root"
  [ -n "$trial_user" ] && sleep 0.2 && userdel "$trial_user" 2>/dev/null
}
trap cleanup EXIT
# The work area of every build lies in the trial's own folder: no runtime
# folder, the cache folder and TMPDIR here.
unset XDG_RUNTIME_DIR
export XDG_CACHE_HOME="$root/cache"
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

# Two builds of one folder started milliseconds apart, every other pair with
# work areas of their own: both end, one after the other, and the PRC is a
# whole one.
changed=0 lost=0 left=0 not_built=0
mkdir -p "$root/tmp2"
for ((i = 0; i < pairs; i++)); do
  folder="$root/pair/$i"
  make_folder "$folder"
  before="$(snapshot "$folder")"
  KORA_TRIAL_DELAY=0.2 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null &
  first=$!
  sleep "0.00$((RANDOM % 10))"
  second_area="$XDG_CACHE_HOME"
  [ $((i % 2)) -eq 1 ] && second_area="$root/tmp2"
  XDG_CACHE_HOME="$second_area" KORA_TRIAL_DELAY=0.2 "$bin/korac" build \
    "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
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

# Every file of a folder, the PRC and the project included, with its hash.
full_snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p\n' -type f -exec sha256sum {} + | sort)
}

# A copied story folder whose project still names the original: the copy's
# build builds the copy's source into the copy's PRC; the original's files
# stay byte for byte.
changed=0 lost=0 left=0 wrong=0
for ((i = 0; i < 3; i++)); do
  original="$root/copy/$i/novel" copy="$root/copy/$i/novel-2"
  make_folder "$original"
  cp -a "$original" "$copy"
  # The copy's own settings: another scenario name.
  LC_ALL=C sed -i "4s|.*|copy $i\r|" "$copy/story.txt.krv"
  before="$(full_snapshot "$original")"
  "$bin/korac" build "$copy/story.txt.krv" --standalone --overwrite 2>"$root/copy/$i/log"
  [ "$(full_snapshot "$original")" = "$before" ] || changed=$((changed + 1))
  head -1 "$copy/story.txt.krv" | grep -q "^$copy/story.txt" || wrong=$((wrong + 1))
  [ "$(sha256sum < "$copy/story.prc")" != "$old_prc" ] &&
    [ "$(sha256sum < "$copy/story.prc")" != "$new_prc" ] || wrong=$((wrong + 1))
  head -1 "$root/copy/$i/log" | grep -q "building $copy/story.txt into $copy/story.prc" ||
    wrong=$((wrong + 1))
done
report "copied project" 3 "  wrong source or PRC $wrong"
failures=$((failures + wrong))
rm -rf "$root/copy"

# An output name that is a link: to the project file, a picture, a file of
# the user's elsewhere. Refused; what it leads to stays, and so does the link.
changed=0 lost=0 left=0 runs=0
mkdir -p "$root/home"
for target in story.txt.krv icon.bmp "$root/home/notes.txt"; do
  folder="$root/links/$runs"
  make_folder "$folder"
  printf 'the user'\''s notes' > "$root/home/notes.txt"
  ln -s "$target" "$folder/x.prc"
  sed -i "2s|.*|x.prc\r|" "$folder/story.txt.krv"
  target_path="$target"
  [ "${target#/}" = "$target" ] && target_path="$folder/$target"
  target_sum="$(sha256sum < "$target_path")"
  before="$(snapshot "$folder")"
  "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
  [ "$(sha256sum < "$target_path")" = "$target_sum" ] && [ -L "$folder/x.prc" ] ||
    changed=$((changed + 1))
  judge "$folder" "$before"
  runs=$((runs + 1))
  rm -rf "$folder"
done
report "output is a link" "$runs"

# Staged files of a killed build: korac killed outright at a random moment,
# then a second build of the folder. No tool outlives korac by more than a
# moment, and after the second build no staged file is left.
changed=0 lost=0 left=0 tools_left=0
for ((i = 0; i < 6; i++)); do
  folder="$root/kill/$i"
  make_folder "$folder"
  # One left as a build killed while staging the PRC leaves it.
  printf 'half a PRC' > "$folder/.story.prc.Xk3j9Q"
  before="$(snapshot "$folder" | grep -v 'Xk3j9Q')"
  KORA_TRIAL_DELAY=0.3 "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite \
    2>/dev/null &
  pid=$!
  sleep "0.$((RANDOM % 50))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  sleep 0.5
  pgrep -f "$bin/pilrc.real|$bin/build-prc" >/dev/null && tools_left=$((tools_left + 1))
  "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
  judge "$folder" "$before"
  rm -rf "$folder"
done
report "SIGKILL, then a build" 6 "  tools left running $tools_left"
failures=$((failures + tools_left))

# Pictures larger than the memory: the title picture a link to an endless
# device, or a BMP whose header claims 30000x30000 pixels on a sparse file of
# 1.2 GB, built and checked with 1 GB of address space (MEMORY_KB). Each ends
# with a message and its exit status, never an abort, and leaves nothing.
changed=0 lost=0 left=0 aborted=0 runs=0
for picture in zero huge; do
  for command in build check; do
    folder="$root/memory/$runs"
    make_folder "$folder"
    rm "$folder/title.bmp"
    if [ "$picture" = zero ]; then
      ln -s /dev/zero "$folder/title.bmp"
    else
      printf 'BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x30\x75\0\0\x30\x75\0\0\x01\0\x18\0' \
        > "$folder/title.bmp"
      head -c 24 /dev/zero >> "$folder/title.bmp"
      truncate -s 1200M "$folder/title.bmp"
    fi
    before="$(snapshot "$folder")"
    ( [ "$memory_kb" -gt 0 ] && ulimit -v "$memory_kb"; timeout 60 "$bin/korac" "$command" "$folder/story.txt.krv" \
      $([ "$command" = build ] && echo --standalone --overwrite) >/dev/null 2>&1)
    status=$?
    case "$status" in 0 | 1 | 3 | 4 | 5 | 9) ;; *) aborted=$((aborted + 1)) ;; esac
    judge "$folder" "$before"
    runs=$((runs + 1))
    rm -rf "$folder"
  done
done
report "picture beyond memory" "$runs" "  aborted or hung $aborted"
failures=$((failures + aborted))

# Oversized and malformed fields of a hand-edited or damaged project: each
# is refused before any tool runs (exit status 3), naming the field or line,
# and no message about the intermediate script reaches the author.
changed=0 lost=0 left=0 through=0 runs=0
for field in huge-name long-name tab-author cr-date; do
  folder="$root/fields/$runs"
  make_folder "$folder"
  # The scenario name (line 4) of 50 MB or of 300 bytes.
  name_of() {
    sed -n 1,3p "$folder/story.txt.krv"
    head -c "$1" /dev/zero | tr '\0' 'x'
    printf '\r\n'
    sed -n '5,$p' "$folder/story.txt.krv"
  }
  case "$field" in
    huge-name) name_of $((50 * 1024 * 1024)) > "$folder/krv" ;;
    long-name) name_of 300 > "$folder/krv" ;;
    tab-author) sed '5s|^|a\t|' "$folder/story.txt.krv" > "$folder/krv" ;;
    cr-date) sed '6s|^|2026\r|' "$folder/story.txt.krv" > "$folder/krv" ;;
  esac
  mv "$folder/krv" "$folder/story.txt.krv"
  before="$(snapshot "$folder")"
  "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>"$root/fields/log"
  status=$?
  { [ "$status" -ne 3 ] || grep -q '\.RCP' "$root/fields/log"; } && through=$((through + 1))
  judge "$folder" "$before"
  runs=$((runs + 1))
  rm -rf "$folder"
done
report "oversized or broken fields" "$runs" "  got through $through"
failures=$((failures + through))

# A hostile temporary folder: TMPDIR writable by all without the sticky bit.
# Where a second user can be made (as root: a throwaway user), that user
# races each build, moving away every folder a build could use there and
# planting its own PRC in every folder it can reach; the PRC must be the
# build's own. With the cache folder inside the hostile folder too, every
# candidate is refused: the build fails naming them and changes nothing.
# Areas planted before the build (a link, another user's folder) are passed
# over with a note and the build goes on in the next.
changed=0 lost=0 left=0 replaced=0 not_skipped=0 runs=0
hostile="$root/hostile"
mkdir -p "$hostile"
chmod 0777 "$hostile"
if [ "$(id -u)" -eq 0 ] && command -v useradd >/dev/null && command -v setpriv >/dev/null; then
  trial_user="kora-trial-$$"
  useradd -M -r -s /bin/sh "$trial_user" 2>/dev/null || trial_user=""
fi
if [ -n "$trial_user" ]; then
  chmod 0755 "$root"  # the other user reaches the hostile folder only
  printf 'the other user'\''s PRC' > "$hostile/planted.prc"
  # setpriv becomes the racer itself, so that $! is the racer's own id.
  setpriv --reuid="$(id -u "$trial_user")" --regid="$(id -g "$trial_user")" --clear-groups \
    sh -c '
    n=0
    while :; do
      for d in "$1"/*; do
        case "$d" in */planted.prc | */gone.*) continue ;; esac
        n=$((n + 1))
        mv "$d" "$1/gone.$n" 2>/dev/null && mkdir -m 0777 "$d" 2>/dev/null
        for f in "$d" "$d"/*; do
          [ -d "$f" ] && [ -w "$f" ] && cp "$1/planted.prc" "$f/story.prc" 2>/dev/null
        done
      done
      sleep 0.005
    done' racer "$hostile" &
  racer=$!
else
  echo "hostile temporary folder: no second user (needs root, useradd, setpriv); race skipped"
fi
planted_sum="$(printf 'the other user'\''s PRC' | sha256sum)"
for ((i = 0; i < 3; i++)); do
  folder="$root/hostile-builds/$i"
  make_folder "$folder"
  before="$(snapshot "$folder")"
  TMPDIR="$hostile" XDG_CACHE_HOME="$root/cache-hostile" KORA_TRIAL_DELAY=0.2 \
    "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
  [ "$(sha256sum < "$folder/story.prc")" = "$planted_sum" ] && replaced=$((replaced + 1))
  judge "$folder" "$before"
  runs=$((runs + 1))
  rm -rf "$folder"
done
# Every candidate hostile: refused, naming each, nothing changed.
folder="$root/hostile-builds/all"
make_folder "$folder"
before="$(snapshot "$folder")"
TMPDIR="$hostile" XDG_CACHE_HOME="$hostile/cache" "$bin/korac" build "$folder/story.txt.krv" \
  --standalone --overwrite 2>"$root/hostile.log" && not_skipped=$((not_skipped + 1))
[ "$(grep -c "^$hostile/" "$root/hostile.log")" -eq 2 ] || not_skipped=$((not_skipped + 1))
[ "$(cat "$folder/story.prc")" = "old prc" ] || changed=$((changed + 1))
judge "$folder" "$before"
runs=$((runs + 1))
# Areas planted before the build: the runtime folder's a link to a folder of
# the other user's, the cache's another user's folder (a link without a
# second user). Both passed over with a note; the build succeeds.
folder="$root/hostile-builds/planted"
make_folder "$folder"
mkdir -p "$root/run-planted" "$root/cache-planted" "$hostile/theirs"
chmod 0700 "$root/run-planted"
ln -s "$hostile/theirs" "$root/run-planted/kora"
if [ -n "$trial_user" ]; then
  mkdir -m 0777 "$root/cache-planted/kora"
  chown "$trial_user" "$root/cache-planted/kora"
else
  ln -s "$hostile/theirs" "$root/cache-planted/kora"
fi
before="$(snapshot "$folder")"
XDG_RUNTIME_DIR="$root/run-planted" XDG_CACHE_HOME="$root/cache-planted" "$bin/korac" build \
  "$folder/story.txt.krv" --standalone --overwrite 2>"$root/hostile.log" ||
  not_skipped=$((not_skipped + 1))
[ "$(grep -c "作業フォルダの候補を使いません" "$root/hostile.log")" -eq 2 ] ||
  not_skipped=$((not_skipped + 1))
[ "$(sha256sum < "$folder/story.prc")" = "$new_prc" ] || changed=$((changed + 1))
judge "$folder" "$before"
runs=$((runs + 1))
if [ -n "$racer" ]; then
  kill "$racer" 2>/dev/null
  wait "$racer" 2>/dev/null
  racer=""
fi
chmod 0700 "$root"
report "hostile temporary folder" "$runs" \
  "  replaced by another user $replaced  areas misjudged $not_skipped"
failures=$((failures + replaced + not_skipped))
rm -rf "$root/hostile-builds" "$root/run-planted" "$root/cache-planted"

# A stop during the translation of 20 MB of bare CRs takes effect within a
# second.
if [ "$prompt_runs" -gt 0 ]; then
  changed=0 lost=0 left=0 slow=0
  # A whole build of that source is the new PRC a run may end with.
  folder="$root/prompt/whole"
  make_folder "$folder"
  head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' '\r' > "$folder/story.txt"
  "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null
  example_prc="$new_prc"
  new_prc="$(sha256sum < "$folder/story.prc")"
  for ((i = 0; i < prompt_runs; i++)); do
    folder="$root/prompt/$i"
    make_folder "$folder"
    head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' '\r' > "$folder/story.txt"
    before="$(snapshot "$folder")"
    "$bin/korac" build "$folder/story.txt.krv" --standalone --overwrite 2>/dev/null &
    pid=$!
    sleep "0.$((RANDOM % 4))"
    kill -TERM "$pid" 2>/dev/null
    stopped_at=$(date +%s%N)
    wait "$pid"
    took_ms=$((($(date +%s%N) - stopped_at) / 1000000))
    [ "$took_ms" -le 1000 ] || slow=$((slow + 1))
    judge "$folder" "$before"
    rm -rf "$folder"
  done
  new_prc="$example_prc"
  report "stop on 20 MB of bare CRs" "$prompt_runs" "  over a second $slow"
  failures=$((failures + slow))
fi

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
      XDG_CACHE_HOME="$root/disk/tmp" "$bin/korac" build "$folder/story.txt.krv" --standalone \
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

#!/usr/bin/env bash
# The bundled example, built by korac with our own tools from a fresh copy,
# read back by Palm::PDB, an independent reader: every resource with its
# type, ID and size. The folder afterwards holds the example, the project
# and the PRC, nothing else.
set -euo pipefail
korac="$1" example="$2" lister="$3" expected="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$example" "$work/story"
before="$(cd "$work/story" && ls -A | sort)"

"$korac" build "$work/story/story.txt.krv" 2> "$work/stderr" || {
  cat "$work/stderr"
  exit 1
}
status=0
perl "$lister" "$work/story/story.prc" > "$work/listing" || status=$?
[ "$status" -eq 0 ] || exit "$status"  # 77: Palm::PDB is missing, the test is skipped
diff -u "$expected" "$work/listing"

after="$(cd "$work/story" && ls -A | sort)"
diff -u <(printf '%s\nstory.prc\n' "$before" | sort) <(echo "$after")
echo "example built and read back"

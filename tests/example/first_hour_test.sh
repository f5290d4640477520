#!/usr/bin/env bash
# The first hour of a new author, as README.md walks it: a two-scene story
# with a choice written in UTF-8 and saved as Shift-JIS, korac new, korac
# build, and the PRC found where the last line says, read back by Palm::PDB.
# Then the same from nothing: korac new on a source that does not exist yet.
set -euo pipefail
korac="$1" lister="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/novel"
cd "$work/novel"

cat > story-utf8.txt <<'STORY'
:はじまり
ミナは分かれ道に立っている。
#二択選択肢 どちらへ行く？ 丘へ 海へ 丘 海
:丘
丘の上は風が気持ちいい。
#END
:海
波の音が聞こえる。
#END
STORY
iconv -f UTF-8 -t CP932 story-utf8.txt > story.txt

"$korac" new story.txt --scenario-name 分かれ道 --author ソラ > new.out
grep -q "next: korac build $work/novel/story.txt.krv" new.out
for picture in icon.bmp icon_small.bmp title.bmp; do [ -f "$picture" ]; done
# A second korac new would replace the project: refused without --force.
if "$korac" new story.txt 2> refused.err; then
  echo "korac new replaced an existing project"
  exit 1
fi
grep -q "already exists" refused.err

"$korac" build story.txt.krv 2> build.err || { cat build.err; exit 1; }
last="$(tail -n 1 build.err)"
size="$(stat -c %s story.prc)"
[ "$last" = "korac: built $work/novel/story.prc ($size bytes)" ] || {
  echo "last line: $last"
  exit 1
}
status=0
perl "$lister" story.prc > listing || status=$?
[ "$status" -eq 0 ] || exit "$status"  # 77: Palm::PDB is missing, the test is skipped
head -n 1 listing | grep -q "name: 分かれ道  type: krLt  creator: krTm  resources:"
# The header table, one table per scene and the end table.
[ "$(grep -c '^tSTL' listing)" -eq 5 ]

mkdir "$work/fresh"
"$korac" new "$work/fresh/first.txt" > /dev/null
"$korac" build "$work/fresh/first.txt.krv" 2> fresh.err || { cat fresh.err; exit 1; }
perl "$lister" "$work/fresh/first.prc" | grep -q "name: first  type: krLt"
echo "first hour: new, build, PRC found and read back"

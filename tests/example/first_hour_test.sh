#!/usr/bin/env bash
# The first hour of a new author, exactly as README.md walks it: the
# README's two-scene story with a choice, saved as Shift-JIS, korac new and
# korac build with the README's own command lines (HOME in a scratch folder,
# out/bin/korac standing for the korac under test), the PRC found where the
# last line says and read back by Palm::PDB. Then korac new's refusal to
# replace a project, and a project started from nothing.
set -euo pipefail
korac="$1" lister="$2" readme="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/checkout/out/bin"
ln -s "$korac" "$work/checkout/out/bin/korac"
cd "$work/checkout"

# The walkthrough's first block is the story, its second the commands.
perl -0ne 'my ($walk) = /## Your first story\n(.*?)\n## /s or die "no walkthrough\n";
           my @blocks = $walk =~ /```\w*\n(.*?)```/sg;
           open my $story, ">", "story-utf8.txt" or die; print $story $blocks[0];
           open my $commands, ">", "walkthrough.sh" or die; print $commands $blocks[1];' "$readme"
bash -e walkthrough.sh > new.out 2> build.err || { cat new.out build.err; exit 1; }
grep -q "next: korac build $HOME/novel/story.txt.krv" new.out
cd "$HOME/novel"
for picture in icon.bmp icon_small.bmp title.bmp; do [ -f "$picture" ]; done
last="$(tail -n 1 "$work/checkout/build.err")"
size="$(stat -c %s story.prc)"
[ "$last" = "korac: built $HOME/novel/story.prc ($size bytes)" ] || {
  echo "last line: $last"
  exit 1
}
status=0
perl "$lister" story.prc > listing || status=$?
[ "$status" -eq 0 ] || exit "$status"  # 77: Palm::PDB is missing, the test is skipped
head -n 1 listing | grep -q "name: 分かれ道  type: krLt  creator: krTm  resources:"
# The header table, one table per scene and the end table.
[ "$(grep -c '^tSTL' listing)" -eq 5 ]

# A second korac new would replace the project: refused without --force.
if "$korac" new story.txt 2> refused.err; then
  echo "korac new replaced an existing project"
  exit 1
fi
grep -q "already exists" refused.err

mkdir "$work/fresh"
"$korac" new "$work/fresh/first.txt" > /dev/null
"$korac" build "$work/fresh/first.txt.krv" 2> fresh.err || { cat fresh.err; exit 1; }
perl "$lister" "$work/fresh/first.prc" | grep -q "name: first  type: krLt"
echo "first hour: new, build, PRC found and read back"

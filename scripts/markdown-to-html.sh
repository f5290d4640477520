#!/usr/bin/env bash
# Turns a Markdown page of docs/ into one HTML page that opens in any
# browser, for the packages: the Windows zip and installer, and the Linux
# package alike.
#   scripts/markdown-to-html.sh INPUT.md OUTPUT.html
# Needs cmark-gfm (Debian: cmark-gfm) for the tables, and perl. Headings get
# the ids the page's own table of contents links to (the heading's words in
# lower case, blanks as hyphens, punctuation dropped).
set -euo pipefail
input="$1"
output="$2"
title="$(sed -n '1s/^# *//p' "$input")"
{
  printf '<!DOCTYPE html>\n<html lang="ja">\n<head>\n<meta charset="utf-8">\n'
  printf '<title>%s</title>\n' "$title"
  cat <<'STYLE'
<style>
body { max-width: 50em; margin: 2em auto; padding: 0 1em; line-height: 1.6;
       font-family: "Yu Gothic UI", Meiryo, "IPAGothic", sans-serif; }
pre, code { font-family: Consolas, "MS Gothic", "IPAGothic", monospace; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; vertical-align: top; }
</style>
STYLE
  printf '</head>\n<body>\n'
  cmark-gfm --unsafe -e table -e autolink -e strikethrough "$input" |
    perl -CSD -Mutf8 -pe '
      s{<h([1-6])>(.*?)</h\1>}{
        my ($level, $text) = ($1, $2);
        (my $id = $text) =~ s/<[^>]*>//g;
        $id =~ s/&[a-z]+;//g;
        $id = lc $id;
        $id =~ s/[^\w\- ]//g;
        $id =~ s/ /-/g;
        "<h$level id=\"$id\">$text</h$level>"
      }ge;
      s{href="#([^"]*)"}{
        my $fragment = $1;
        $fragment =~ s/%([0-9A-Fa-f]{2})/chr(hex $1)/ge;
        utf8::decode($fragment);
        "href=\"#$fragment\""
      }ge'
  printf '</body>\n</html>\n'
} > "$output"

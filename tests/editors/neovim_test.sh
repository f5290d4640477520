#!/bin/sh
# Neovim (headless) with the configuration of editors/neovim/kora.lua opens a
# Shift-JIS story and talks to korac lsp. Usage: neovim_test.sh KORAC SOURCE_DIR
set -eu
korac=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The story: line 4 jumps to the label of line 8; line 6 names a missing
# label; line 7 starts with a full-width sign.
printf '%s\n' ':はじめ' '丘へ行く。' '#WAITFORTAP' '#JUMP 丘' '本文' '#JUMP 無い' '＃END' ':丘' '丘の上。' '#END' |
  iconv -f UTF-8 -t CP932 >"$work/story.txt"
cp "$source_dir/examples/story/story.txt.krv" "$work/story.txt.krv"
cd "$work"
HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
  timeout 60 nvim --headless -n -i NONE -u NONE \
  --cmd "let g:kora_korac = '$korac'" \
  --cmd "luafile $source_dir/editors/neovim/kora.lua" \
  -c "luafile $source_dir/tests/editors/neovim_test.lua" \
  story.txt

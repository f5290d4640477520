#!/usr/bin/env bash
# Takes docs/neovim-lsp.png: Neovim in an xterm under Xvfb, with the
# configuration of kora.lua, on a Shift-JIS story beside its project file,
# showing the findings korac lsp publishes and the hover on a label. Needs
# Xvfb, xterm, ImageMagick's import, Neovim and the DejaVu Sans Mono and
# IPAGothic fonts (Debian: xvfb xterm imagemagick neovim fonts-dejavu-core
# fonts-ipafont-gothic).
# Usage: editors/neovim/screenshot.sh [KORAC] [OUTPUT]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
korac=$(realpath "${1:-$top/out/bin/korac}")
output=$(realpath -m "${2:-$top/docs/neovim-lsp.png}")
work=$(mktemp -d)
display=:73
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

printf '%s\r\n' ':はじめ' '#PICTURE 森.bmp' '森の入り口に立っている。' '#WAITFORTAP' \
  '#二択選択肢 どうする？ 進む 戻る 丘 海辺' ':丘' '丘の上から町が見える。' '＃END' |
  iconv -f UTF-8 -t CP932 > "$work/story.txt"
cp "$top/examples/story/story.txt.krv" "$top"/examples/story/*.bmp "$work/"
cp "$top/examples/story/hill.bmp" "$work/森.bmp"
cat > "$work/show.lua" <<'LUA'
-- Once the findings have arrived, the cursor goes to the label of the
-- choice ("丘") and asks for its hover.
vim.defer_fn(function()
  vim.api.nvim_win_set_cursor(0, { 5, 47 })
  vim.lsp.buf.hover()
end, 2500)
LUA
Xvfb "$display" -screen 0 980x420x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1
(cd "$work" && HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
  DISPLAY=$display xterm -geometry 96x20+0+0 -fa 'DejaVu Sans Mono' -fd IPAGothic -fs 12 -bg '#fdfdf8' -fg '#202020' \
  -e nvim -n -i NONE -u NONE --cmd 'set termguicolors' --cmd "let g:kora_korac = '$korac'" \
  --cmd "luafile $top/editors/neovim/kora.lua" -c 'set number' -c "luafile $work/show.lua" \
  story.txt) &
sleep 6
DISPLAY=$display import -window root -crop 980x420+0+0 "$output"
echo "wrote $output"

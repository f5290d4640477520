-- Started by neovim_test.sh: Neovim's own LSP client against korac lsp on
-- the fixture story. Diagnostics must arrive, and go-to-definition on a
-- label must land on the label's line. Any failure quits with status 1.
local function fail(message)
  io.stderr:write('neovim test: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local buffer = vim.api.nvim_get_current_buf()
if vim.bo[buffer].filetype ~= 'kora' then fail('the story is not recognised as a scenario') end
if vim.bo[buffer].fileencoding ~= 'cp932' then
  fail('the story was read as ' .. vim.bo[buffer].fileencoding .. ', not Shift-JIS')
end

local arrived = vim.wait(10000, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
if not arrived then fail('no diagnostics arrived') end
local codes = {}
for _, d in ipairs(vim.diagnostic.get(buffer)) do
  local code = d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code) or ''
  codes[code] = d.lnum
end
if codes['E-label-missing'] ~= 5 then
  fail('no missing-label error on line 6: ' .. vim.inspect(vim.diagnostic.get(buffer)))
end
if codes['W-full-width-sign'] ~= 6 then fail('no full-width sign warning on line 7') end

-- Line 4 is "#JUMP 丘"; the label ":丘" is line 8.
vim.api.nvim_win_set_cursor(0, { 4, 6 })
local params = vim.lsp.util.make_position_params()
local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/definition', params, 10000)
local location
for _, answer in pairs(answers or {}) do
  if answer.result then
    location = answer.result[1] or answer.result
  end
end
if not location or not location.range then fail('no definition for the label') end
vim.lsp.util.jump_to_location(location, 'utf-16')
local line = vim.api.nvim_win_get_cursor(0)[1]
if line ~= 8 then fail('go-to-definition landed on line ' .. line .. ', not 8') end
if vim.api.nvim_get_current_line() ~= ':丘' then fail('the line reached is not the label') end
print('neovim test passed')
vim.cmd('qall!')

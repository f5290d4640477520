-- Scenario support for Neovim's built-in LSP client (0.7 and later).
-- Load it from init.lua with: dofile('/path/to/editors/neovim/kora.lua')
-- Set vim.g.kora_korac to korac's path when it is not on PATH.

-- Scenarios are Shift-JIS: read them as such when they are not UTF-8.
vim.opt.fileencodings = 'ucs-bom,utf-8,cp932'

-- A scenario is the source a project file (SOURCE.krv) names beside it.
vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
  pattern = '*',
  callback = function(args)
    local name = vim.api.nvim_buf_get_name(args.buf)
    if name:lower():match('%.krv$') or vim.loop.fs_stat(name .. '.krv') then
      vim.bo[args.buf].filetype = 'kora'
    end
  end,
})

vim.api.nvim_create_autocmd('FileType', {
  pattern = 'kora',
  callback = function(args)
    local name = vim.api.nvim_buf_get_name(args.buf)
    local client = vim.lsp.start_client({
      name = 'korac',
      cmd = { vim.g.kora_korac or 'korac', 'lsp' },
      root_dir = vim.fn.fnamemodify(name, ':p:h'),
      init_options = { severity = vim.g.kora_severity or vim.empty_dict() },
    })
    if client then vim.lsp.buf_attach_client(args.buf, client) end
  end,
})

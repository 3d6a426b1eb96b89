-- NIRB's language server for unit (*.fbi) and weapon (*.tdf) files, one server for every such buffer.
-- Works with Neovim 0.7 and later; vim.g.nirb_lsp_cmd may name another program than `nirb` on the PATH.
local nirb_client
vim.api.nvim_create_autocmd({ "BufReadPost", "BufNewFile" }, {
  pattern = { "*.fbi", "*.FBI", "*.Fbi", "*.tdf", "*.TDF", "*.Tdf" },
  callback = function(args)
    if not nirb_client or vim.lsp.client_is_stopped(nirb_client) then
      nirb_client = vim.lsp.start_client({
        name = "nirb",
        cmd = vim.g.nirb_lsp_cmd or { "nirb", "--lsp" },
      })
    end
    vim.lsp.buf_attach_client(args.buf, nirb_client)
  end,
})

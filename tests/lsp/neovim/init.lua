-- Drives `nirb --lsp` from Neovim on a copy of a fixture mod and exits non-zero when any answer is wrong.
-- Started by run-neovim-test, which gives the program, the mod copy and the catalog in the environment.
local mod = os.getenv("NIRB_MOD")
local here = os.getenv("NIRB_NEOVIM_DIR")
vim.g.nirb_lsp_cmd = { os.getenv("NIRB_PROGRAM"), "--lsp", "--catalog", os.getenv("NIRB_CATALOG") }
dofile(here .. "/nirb-lsp.lua")

local failures = {}
local function expect(condition, what)
  if not condition then
    table.insert(failures, what)
  end
end

local function codes(buf)
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(found, string.format("%d:%s", d.lnum + 1, tostring(d.code)))
  end
  table.sort(found)
  return table.concat(found, " ")
end

local function client_of(buf)
  return vim.lsp.get_active_clients()[1]
end

local function at(buf, line, character)
  return { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = line, character = character } }
end

local function run()
  vim.cmd("edit " .. mod .. "/units/tank.fbi")
  local buf = vim.api.nvim_get_current_buf()
  expect(vim.wait(10000, function() return #vim.diagnostic.get(buf) == 4 end, 20), "diagnostics arrive")
  expect(codes(buf) == "10:set-twice 5:unknown-field 6:wrong-kind 8:undefined-weapon",
         "diagnostics, got: " .. codes(buf))
  local client = client_of(buf)
  assert(client, "the server runs")

  local hover = client.request_sync("textDocument/hover", at(buf, 3, 2), 5000, buf)
  expect(hover and hover.result and hover.result.contents.value == "**Name** — Name\n\nThe name.",
         "hover on a field, got: " .. vim.inspect(hover))
  hover = client.request_sync("textDocument/hover", at(buf, 6, 12), 5000, buf)
  expect(hover and hover.result and hover.result.contents.value:find("damage 100", 1, true),
         "hover on a weapon, got: " .. vim.inspect(hover))

  local completion = client.request_sync("textDocument/completion", at(buf, 4, 4), 5000, buf)
  local labels = {}
  for _, item in ipairs(completion and completion.result and completion.result.items or {}) do
    table.insert(labels, item.label)
  end
  expect(table.concat(labels, " ") == "BuildTime", "completion of 'Bui', got: " .. table.concat(labels, " "))

  local definition = client.request_sync("textDocument/definition", at(buf, 6, 12), 5000, buf)
  local place = definition and definition.result
  if place and place[1] then place = place[1] end
  expect(place and place.uri == vim.uri_from_fname(mod .. "/weapons/lasers.tdf") and place.range.start.line == 1
         and place.range.start.character == 1, "definition, got: " .. vim.inspect(definition))

  -- The quick fix of the misspelt name, applied as the client applies it: only the name changes, and the
  -- problem goes once the change reached the server.
  local actions = client.request_sync("textDocument/codeAction", {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    range = { start = { line = 4, character = 2 }, ["end"] = { line = 4, character = 2 } },
    context = { diagnostics = {} },
  }, 5000, buf)
  local action = actions and actions.result and actions.result[1]
  expect(action and action.kind == "quickfix", "a quick fix, got: " .. vim.inspect(actions))
  if action then
    vim.lsp.util.apply_workspace_edit(action.edit, "utf-16")
    local lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
    local file = io.open(mod .. "/units/tank.fbi"):read("*a")
    local expected = vim.split(file:gsub("BuildTme", "BuildTime"), "\n", { plain = true })
    if expected[#expected] == "" then table.remove(expected) end
    expect(vim.deep_equal(lines, expected), "the buffer after the quick fix, got: " .. vim.inspect(lines))
    expect(vim.wait(10000, function() return #vim.diagnostic.get(buf) == 3 end, 20),
           "the fixed problem goes, still: " .. codes(buf))
  end

  -- A weapon file: its misspelt key found with the shipped weapon catalog, and a key's help.
  vim.cmd("edit " .. mod .. "/weapons/lasers.tdf")
  local weapons = vim.api.nvim_get_current_buf()
  expect(vim.wait(10000, function() return #vim.diagnostic.get(weapons) == 1 end, 20),
         "weapon file diagnostics arrive, got: " .. codes(weapons))
  expect(codes(weapons) == "14:unknown-field", "weapon file diagnostics, got: " .. codes(weapons))
  hover = client.request_sync("textDocument/hover", at(weapons, 4, 2), 5000, weapons)
  expect(hover and hover.result and hover.result.contents.value:find("**reloadtime** — Seconds between shots", 1, true),
         "hover on a weapon key, got: " .. vim.inspect(hover))
end

local ok, error = pcall(run)
if not ok then
  table.insert(failures, "error: " .. tostring(error))
end
for _, client in ipairs(vim.lsp.get_active_clients()) do
  client.stop()
end
if #failures > 0 then
  io.stderr:write("FAILED:\n  " .. table.concat(failures, "\n  ") .. "\n")
  vim.cmd("cquit")
else
  io.stderr:write("all Neovim checks passed\n")
  vim.cmd("qall!")
end

#!/usr/bin/env bash
# The editors' stage: installs the VS Code extension's npm packages from its
# lock file, builds kora-scenario-VERSION.vsix, runs the grammar test on its
# fixture, and runs the Neovim test (Neovim's own LSP client against korac
# lsp). Usage: scripts/ci/editors.sh [KORAC]; KORAC defaults to out/bin/korac.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
korac=${1:-$top/out/bin/korac}

cd "$top/editors/vscode"
npm ci --no-audit --no-fund
npm run compile
npm run test:grammar
npm run package
ls -l kora-scenario-*.vsix

"$top/tests/editors/neovim_test.sh" "$korac" "$top"

#!/usr/bin/env bash
# The VS Code extension: installs its npm packages from its lock file,
# compiles it, runs the grammar test on its fixture and packs
# kora-scenario-VERSION.vsix into FOLDER (default out/editors), where the
# Debian package and the Windows zip and installer take it from. It needs no
# build of ours, so CI runs it beside the normal build. (The Neovim test is
# one of the normal build's tests.) Usage: scripts/ci/editors.sh [FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
folder=${1:-$top/out/editors}

# The extension carries the programs' version: the packages name the file by it.
version=$(sed -n 's/^project(kora VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
cd "$top/editors/vscode"
extension_version=$(node -p 'require("./package.json").version')
if [ "$extension_version" != "$version" ]; then
  echo "editors/vscode/package.json says version $extension_version, CMakeLists.txt $version" >&2
  exit 1
fi

npm ci --no-audit --no-fund
npm run compile
npm run test:grammar
rm -f kora-scenario-*.vsix
npm run package
mkdir -p "$folder"
mv "kora-scenario-$version.vsix" "$folder/"
ls -l "$folder/kora-scenario-$version.vsix"

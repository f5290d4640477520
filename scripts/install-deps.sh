#!/usr/bin/env bash
# Installs from Debian 12's archive what the project needs, by purpose:
#   --build   what building the programs and compiling a story need
#             (scripts/deps/build.txt)
#   --test    the same and what the tests need on top (scripts/deps/test.txt);
#             the default
# Packages already installed are skipped; apt-get runs through sudo when not
# run as root.
set -euo pipefail
deps="$(cd "$(dirname "$0")" && pwd)/deps"
purpose="${1:---test}"
case "$purpose" in
  --build) lists=("$deps/build.txt") ;;
  --test) lists=("$deps/build.txt" "$deps/test.txt") ;;
  *)
    echo "usage: $0 [--build | --test]" >&2
    exit 2
    ;;
esac

# One package a line; "#" starts a comment.
mapfile -t packages < <(sed 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d')

missing=()
for package in "${packages[@]}"; do
  # A Node.js from another archive brings its own npm and conflicts with
  # Debian's npm package: an npm already on PATH is enough.
  if [ "$package" = npm ] && command -v npm > /dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

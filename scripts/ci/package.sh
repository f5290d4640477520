#!/usr/bin/env bash
# Makes the Debian package from the normal build (out/) and checks it as a
# user gets it: lintian (no errors), desktop-file-validate, apt install of the
# file, the installed korac building the example story into the very PRC
# bytes out/bin/korac builds, the manual pages, korac paths, the completion,
# the VS Code extension in /usr/share/kora/editors,
# the menu entry and the .krv type registered; then removes it and checks
# that nothing is left behind. Needs root or sudo, and the package must not
# be installed already from elsewhere.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="$top/out"
jobs="${KORA_JOBS:-2}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then $SUDO apt-get purge -y kora > /dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package: $*" >&2
  exit 1
}

echo "== the package, from the normal build"
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
cmake --build "$out" -j"$jobs" --target korac kora pilrc build-prc kora_package_files
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
vsix="kora-scenario-$version.vsix"
# The VS Code extension: CI packs it beside the normal build.
[ -f "$out/editors/$vsix" ] || "$top/scripts/ci/editors.sh" "$out/editors"
rm -rf "$out/package"
(cd "$out" && cpack -G DEB > "$work/cpack.log") || {
  cat "$work/cpack.log"
  fail "cpack failed"
}
deb="$out/package/kora_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $6}'

echo "== lintian"
lintian --fail-on error --info "$deb"
echo "== desktop-file-validate"
desktop-file-validate "$top/packaging/linux/kora.desktop"

echo "== apt install"
dpkg-query -W -f='${Status}' kora 2> /dev/null | grep -q 'ok installed' &&
  fail "kora is installed already; remove it first"
installed=1
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" \
  > "$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt install failed"
}

# What the package brought and what its triggers made from it, to be gone
# after the removal. The machine's other files are not compared: a shared
# machine changes meanwhile.
{
  dpkg-query -L kora | while read -r path; do [ -f "$path" ] && echo "$path"; done
  echo /usr/share/mime/application/x-kora-project.xml
  echo /var/lib/dpkg/info/kora.list
  echo /usr/share/doc/kora /usr/lib/kora
} > "$work/brought"

echo "== the installed programs"
[ "$(command -v korac)" = /usr/bin/korac ] || fail "korac is not /usr/bin/korac on PATH"
[ "$(command -v kora)" = /usr/bin/kora ] || fail "kora is not /usr/bin/kora on PATH"
/usr/bin/korac --version
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/kora --version
/usr/bin/korac paths | tee "$work/paths"
grep -q "^Resource compiler and PRC builder: /usr/lib/kora$" "$work/paths" ||
  fail "korac paths does not name /usr/lib/kora for the tools"
grep -q "/usr/share/kora/yokogaki" "$work/paths" ||
  fail "korac paths does not name /usr/share/kora"
for page in korac kora; do
  man -w "$page" > /dev/null || fail "no manual page $page(1)"
  # Read whole before grep: grep -q leaves early, and under pipefail the
  # writer's broken pipe would fail the check.
  page_text="$(MANWIDTH=80 man "$page" 2> /dev/null || true)"
  grep -q "Usage\|USAGE\|SYNOPSIS\|DESCRIPTION" <<< "$page_text" ||
    fail "the manual page $page(1) is empty"
done
[ -f /usr/share/doc/kora/scenario-language.md ] || fail "no language reference"
vsix_listing="$(unzip -l "/usr/share/kora/editors/$vsix" 2> /dev/null || true)"
grep -q ' extension/package.json$' <<< "$vsix_listing" ||
  fail "no VS Code extension /usr/share/kora/editors/$vsix"
[ -f /usr/share/kora/editors/neovim/kora.lua ] || fail "no Neovim configuration"

echo "== the example story: installed korac against out/bin/korac"
export SOURCE_DATE_EPOCH=1797110935
for build in installed tree; do
  cp -r "$top/examples/story" "$work/$build"
done
(cd "$work/installed" && /usr/bin/korac build story.txt.krv > /dev/null 2>&1) ||
  fail "the installed korac did not build the example"
(cd "$work/tree" && "$out/bin/korac" build story.txt.krv > /dev/null 2>&1) ||
  fail "out/bin/korac did not build the example"
cmp "$work/installed/story.prc" "$work/tree/story.prc"
echo "the installed korac builds the same PRC bytes as out/bin/korac"
# A standalone build finds a resource set in the user's data folder.
mkdir -p "$work/data/kora/yokogaki"
printf 'code' > "$work/data/kora/yokogaki/code0001.grc"
(cd "$work/installed" && XDG_DATA_HOME="$work/data" /usr/bin/korac build story.txt.krv \
  --standalone --overwrite > /dev/null 2> "$work/standalone.log") || {
  cat "$work/standalone.log"
  fail "a standalone build with the user's resource set failed"
}

echo "== completion"
completions() {
  (cd "$work/installed" && bash -c '
    source /usr/share/bash-completion/bash_completion
    source /usr/share/bash-completion/completions/korac
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _korac; printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$@")
}
[ "$(completions korac bu)" = build ] || fail "korac bu<Tab> does not give build"
[ "$(completions korac build --ov)" = --overwrite ] || fail "korac build --ov<Tab>"
[ "$(completions korac build st)" = story.txt.krv ] || fail "korac build st<Tab>"
[ "$(completions korac check --format j)" = json ] || fail "korac check --format j<Tab>"
# Every command korac --help lists is completed.
for command in $(/usr/bin/korac --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p'); do
  grep -qx "$command" <<< "$(completions korac "$command")" || fail "no completion for $command"
done

echo "== the menu entry and the .krv type"
grep -q '^application/x-kora-project=.*kora.desktop' /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database does not open .krv files with kora"
[ -f /usr/share/mime/application/x-kora-project.xml ] ||
  fail "the MIME database does not know application/x-kora-project"
[ -f /usr/share/icons/hicolor/scalable/apps/kora.svg ] || fail "no icon"

echo "== apt purge"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y kora > "$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt purge failed"
}
installed=0
left=0
while read -r path; do
  if [ -e "$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done < "$work/brought"
if grep -q 'kora' /usr/share/applications/mimeinfo.cache 2> /dev/null; then
  echo "left behind: the desktop database still names kora.desktop" >&2
  left=1
fi
[ "$left" = 0 ] || fail "the removal left files behind"
echo "== the package passed: $deb"

#!/usr/bin/env bash
# Cross-builds korac.exe, pilrc.exe and build-prc.exe for 64-bit Windows with
# mingw-w64 into out-windows/bin (the program folder, with tategaki/ and
# yokogaki/), runs the tests that need no window under Wine, builds the
# example story under Wine and compares its PRC with the Linux build's, packs
# out-windows/kora-VERSION-windows-x64.zip (with the VS Code extension in
# editors/) and makes the installer
# out-windows/kora-VERSION-windows-x64-installer.exe beside it, which the
# tests install, use and uninstall under Wine.
#   --no-tests   build and pack only
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/out-windows"
jobs="${KORA_JOBS:-2}"
run_tests=1
[ "${1:-}" = "--no-tests" ] && run_tests=0

# What the cross build needs, from Debian's archive. googletest comes as
# sources (the googletest package) and is built with the programs.
packages="cmake g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64 googletest zip ccache nsis cmark-gfm libz-mingw-w64-dev"
missing=""
for package in $packages; do
  dpkg -s "$package" > /dev/null 2>&1 || missing="$missing $package"
done
if [ -n "$missing" ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

# korac map draws SVG and PNG with an installed Graphviz's dot.exe: Debian
# builds no Graphviz libraries for Windows.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKORA_BUILD_UI=OFF -DKORA_BUILD_BENCH=OFF \
  -DKORA_BUILD_STORYMAP=ON -DKORA_GTEST_SOURCE_DIR=/usr/src/googletest "${launcher[@]}" \
  > /dev/null
if [ "$run_tests" = 1 ]; then
  cmake --build "$out" -j"$jobs"
else
  cmake --build "$out" -j"$jobs" --target korac pilrc build-prc
fi

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"

if [ "$run_tests" = 1 ]; then
  # A Wine prefix of our own, and one Wine server kept running for the whole
  # run: starting a server for every test program costs seconds each.
  export WINEPREFIX="$out/wine" WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  wineserver --kill 2> /dev/null || true
  wineserver --persistent
  trap 'wineserver --kill || true' EXIT
  wineboot --init > /dev/null 2>&1 || true
  (cd "$out" && ctest --output-on-failure -j"$jobs")

  # ctest gives the tests pipes, not a console; the console writer's test
  # runs once more on a terminal of its own, where Wine makes a console, in
  # the Japanese code page.
  echo "== the console writer in a console"
  if command -v script > /dev/null; then
    rm -f "$out/console-test.xml"
    (cd "$out" && script -qec "wine tests/cli/cli_console_tests.exe \
      --gtest_output=xml:console-test.xml" /dev/null > /dev/null 2>&1) || true
    if ! grep -q '<testsuites tests="3" failures="0"' "$out/console-test.xml" 2> /dev/null ||
      grep -q '<skipped' "$out/console-test.xml"; then
      cat "$out/console-test.xml" 2> /dev/null || echo "the console test wrote no result"
      exit 1
    fi
    echo "a console in code page 932 and one in 65001 show the Japanese text right"
  else
    echo "skipped: no script command to give the test a terminal"
  fi

  echo "== the example story under Wine, compared with the Linux build"
  if [ -x "$top/out/bin/korac" ]; then
    rm -rf "$out/example-windows" "$out/example-linux"
    cp -r "$top/examples/story" "$out/example-windows"
    cp -r "$top/examples/story" "$out/example-linux"
    export SOURCE_DATE_EPOCH=1797110935
    (cd "$out/example-windows" && wine "$out/bin/korac.exe" build story.txt.krv > /dev/null 2>&1)
    (cd "$out/example-linux" && "$top/out/bin/korac" build story.txt.krv > /dev/null 2>&1)
    cmp "$out/example-windows/story.prc" "$out/example-linux/story.prc"
    echo "the PRC built under Wine is byte for byte the Linux one"
  else
    echo "skipped: no Linux build in out/ to compare with"
  fi
fi

echo "== packing"
name="kora-$version-windows-x64"
stage="$out/package/$name"
rm -rf "$out/package"
mkdir -p "$stage/tategaki" "$stage/yokogaki"
cp "$out/bin/korac.exe" "$out/bin/pilrc.exe" "$out/bin/build-prc.exe" "$stage/"
"$top/scripts/markdown-to-html.sh" "$top/docs/scenario-language.md" "$stage/scenario-language.html"
# Shift-JIS with CR LF, as Notepad on a Japanese Windows reads it.
sed 's/$/\r/' "$top/docs/README-windows.txt" | iconv -f UTF-8 -t CP932 > "$stage/README-windows.txt"
# The VS Code extension, as the Linux build packed it (CI packs it beside the
# normal build), else packed now.
vsix="kora-scenario-$version.vsix"
[ -f "$top/out/editors/$vsix" ] || "$top/scripts/ci/editors.sh" "$top/out/editors"
mkdir -p "$stage/editors/neovim"
cp "$top/out/editors/$vsix" "$stage/editors/"
cp "$top/editors/neovim/kora.lua" "$stage/editors/neovim/"
rm -f "$out/$name.zip"
(cd "$out/package" && zip -qr "$out/$name.zip" "$name")
echo "wrote $out/$name.zip"

installer="$out/$name-installer.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$installer" \
  "$top/packaging/windows/korac.nsi"
echo "wrote $installer"

if [ "$run_tests" = 1 ]; then
  echo "== the installer under Wine: install, build through the .krv file type, uninstall"
  "$top/packaging/windows/test-installer.sh" "$installer" "$top/examples/story" \
    "$out/installer-test" "${top}/out/bin/korac"
fi

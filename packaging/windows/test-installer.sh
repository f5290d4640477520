#!/usr/bin/env bash
# Tries the Windows installer under Wine as a user would, silently: installs
# it, builds a copy of the example story twice in a row through the command
# line of the .krv file type (what a double-click on the project in Explorer
# runs), uninstalls it and checks that nothing the installer added is left:
# program folder, Start menu entries, file type, uninstall entry, PATH entry.
#   packaging/windows/test-installer.sh INSTALLER EXAMPLE_FOLDER WORK_FOLDER [LINUX_KORAC]
# Runs in the Wine prefix named by WINEPREFIX. With LINUX_KORAC, the PRC is
# also compared with the one the Linux korac builds.
set -euo pipefail
installer="$1"
example="$2"
work="$3"
linux_korac="${4:-}"
: "${WINEPREFIX:?the Wine prefix to install into}"

programs="$WINEPREFIX/drive_c/Program Files/kora"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/kora"
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
file_type='HKLM\Software\Classes\kora.project'
extension='HKLM\Software\Classes\.krv'
uninstall_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kora'

fail() {
  echo "installer test: $*" >&2
  exit 1
}
# A registry value's data; NAME empty for the key's default value.
registry_value() {
  local found
  if [ -z "$2" ]; then
    found="$(wine reg query "$1" /ve 2> /dev/null)" || return 0
    printf '%s\n' "$found" | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'
  else
    found="$(wine reg query "$1" /v "$2" 2> /dev/null)" || return 0
    printf '%s\n' "$found" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
  fi
}
key_exists() { wine reg query "$1" > /dev/null 2>&1; }
# The uninstaller copies itself away and returns at once; it is done when
# the program folder is gone (bounded, so that a broken one fails the test).
wait_for_uninstall() {
  for _ in $(seq 1 120); do
    [ -e "$programs" ] || return 0
    sleep 0.5
  done
}

# What an earlier, broken run may have left goes first.
if [ -e "$programs/uninstall.exe" ]; then
  wine "$(winepath -w "$programs/uninstall.exe")" /S || true
  wait_for_uninstall
fi
path_before="$(registry_value "$environment" Path)"

wine "$(winepath -w "$installer")" /S || fail "the silent install failed"
for file in korac.exe pilrc.exe build-prc.exe scenario-language.html README-windows.txt \
  uninstall.exe; do
  [ -f "$programs/$file" ] || fail "$file was not installed"
done
ls "$programs"/editors/kora-scenario-*.vsix > /dev/null 2>&1 ||
  fail "the VS Code extension was not installed in editors"
for entry in "korac コマンドプロンプト" "シナリオ言語リファレンス"; do
  [ -f "$menu/$entry.lnk" ] || fail "no Start menu entry $entry"
done
[ "$(registry_value "$extension" "")" = kora.project ] || fail ".krv is not a KORA project"
[ "$(registry_value "$file_type\\shell" "")" = build ] || fail "building is not the default action"
[ "$(registry_value "$file_type\\shell\\build" "")" = "build with korac" ] ||
  fail "the action is not called build with korac"
[ "$(registry_value "$environment" Path)" = "$path_before;C:\\Program Files\\kora" ] ||
  fail "korac is not on PATH: $(registry_value "$environment" Path)"
echo "installed: program, reference, VS Code extension, Start menu, .krv file type, PATH"

# The file type's command line, with the project in place of %1, run as
# Explorer runs it.
command="$(registry_value "$file_type\\shell\\build\\command" "")"
[ -n "$command" ] || fail "the file type has no command"
rm -rf "$work"
mkdir -p "$work"
cp -r "$example" "$work/story"
project="$(winepath -w "$work/story/story.txt.krv")"
printf '@%s\r\n' "${command//%1/$project}" > "$work/open.cmd"
export SOURCE_DATE_EPOCH=1797110935
# Builds the project as Explorer's Open does; NAME names the log.
open_project() {
  wine cmd /c "$(winepath -w "$work/open.cmd")" > "$work/$1.log" 2>&1 ||
    { tr -d '\r' < "$work/$1.log"; fail "the $1 build through the file type failed"; }
  grep -q "korac: built " "$work/$1.log" ||
    { tr -d '\r' < "$work/$1.log"; fail "the $1 build did not build"; }
}
open_project first
open_project second
[ -f "$work/story/story.prc" ] || fail "no PRC beside the project"
echo "the project opened through its file type was built, and built again over its own PRC"
if [ -n "$linux_korac" ] && [ -x "$linux_korac" ]; then
  cp -r "$example" "$work/linux"
  (cd "$work/linux" && "$linux_korac" build story.txt.krv > /dev/null 2>&1)
  cmp "$work/story/story.prc" "$work/linux/story.prc"
  echo "and its PRC is byte for byte the Linux one"
fi

wine "$(winepath -w "$programs/uninstall.exe")" /S || fail "the silent uninstall failed"
wait_for_uninstall
[ ! -e "$programs" ] || fail "the program folder is left: $(ls "$programs")"
[ ! -e "$menu" ] || fail "the Start menu folder is left"
for key in "$file_type" "$extension" "$uninstall_entry"; do
  if key_exists "$key"; then fail "$key is left"; fi
done
[ "$(registry_value "$environment" Path)" = "$path_before" ] ||
  fail "PATH is not as before: $(registry_value "$environment" Path)"
echo "uninstalled: nothing the installer added is left"

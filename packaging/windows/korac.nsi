; The Windows installer of the command-line compiler, made with makensis
; (Debian: nsis) by scripts/build-windows.sh:
;   makensis -DVERSION=1.2.3 -DSTAGE=folder -DOUTFILE=setup.exe korac.nsi
; STAGE holds what the zip holds: korac.exe, pilrc.exe, build-prc.exe,
; tategaki\, yokogaki\, scenario-language.html, README-windows.txt,
; editors\kora-scenario-VERSION.vsix (the VS Code extension) and
; editors\neovim\kora.lua.
; It installs for every user of the machine into Program Files, puts korac
; on the system PATH (optional, on unless left out), adds Start menu entries
; and the .krv file type, and writes an uninstaller that takes all of it
; away again. Silent: setup.exe /S [/D=FOLDER]; uninstall.exe /S.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include StrFunc.nsh
!include WinMessages.nsh
${StrStr}
${UnStrRep}

!define PRODUCT "kora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kora"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define FILE_TYPE "kora.project"

Name "KORA korac ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\kora"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "KORA korac"
VIAddVersionKey /LANG=0 "FileDescription" "KORA korac installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "KORA"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Section "korac" SectionProgram
  SectionIn RO
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${STAGE}\korac.exe"
  File "${STAGE}\pilrc.exe"
  File "${STAGE}\build-prc.exe"
  File "${STAGE}\scenario-language.html"
  File "${STAGE}\README-windows.txt"
  SetOutPath "$INSTDIR\editors"
  File "${STAGE}\editors\kora-scenario-${VERSION}.vsix"
  SetOutPath "$INSTDIR\editors\neovim"
  File "${STAGE}\editors\neovim\kora.lua"
  SetOutPath "$INSTDIR"
  ; The player's resource files go here or into %APPDATA%\kora\; the
  ; uninstaller removes these folders only while they are empty.
  CreateDirectory "$INSTDIR\tategaki"
  CreateDirectory "$INSTDIR\yokogaki"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A command prompt ready for korac, whether or not korac is on PATH, and
  ; the language reference.
  CreateDirectory "$SMPROGRAMS\kora"
  CreateShortCut "$SMPROGRAMS\kora\korac コマンドプロンプト.lnk" "$SYSDIR\cmd.exe" \
    '/k set "PATH=$INSTDIR;%PATH%" & cd /d "%USERPROFILE%" & korac --version & echo korac --help で使い方が表示されます。'
  CreateShortCut "$SMPROGRAMS\kora\シナリオ言語リファレンス.lnk" "$INSTDIR\scenario-language.html"
  CreateShortCut "$SMPROGRAMS\kora\korac のアンインストール.lnk" "$INSTDIR\uninstall.exe"

  ; Opening a project file builds it, as dropping it onto korac.exe does.
  WriteRegStr HKLM "Software\Classes\.krv" "" "${FILE_TYPE}"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}" "" "KORA プロジェクト"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\DefaultIcon" "" '"$INSTDIR\korac.exe",0'
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell" "" "build"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\build" "" "build with korac"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\build\command" "" '"$INSTDIR\korac.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "KORA korac"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "KORA"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\korac.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The system PATH is changed only when it was read whole: a value longer than
; the installer's strings would come back cut, and writing that would lose
; the rest.
Section "korac を PATH に追加する" SectionPath
  SetRegView 64
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  ${If} ${Errors}
  ${OrIf} $1 == 0
  ${OrIf} $1 > 900
    DetailPrint "PATH を読めなかったため、korac を PATH に追加しませんでした。"
    Return
  ${EndIf}
  ${StrStr} $2 ";$0;" ";$INSTDIR;"
  ${If} $2 == ""
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "AddedToPath" "$INSTDIR"
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
SectionEnd

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  SetRegView 64
  ; Our entry leaves PATH, wherever it stands in it.
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $3 != ""
    ClearErrors
    ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
    StrLen $1 $0
    ${IfNot} ${Errors}
    ${AndIf} $1 > 0
    ${AndIf} $1 < 1000
      ${UnStrRep} $2 ";$0;" ";$3;" ";"
      ; Back to the form without the added leading and trailing separator.
      StrCpy $2 $2 "" 1
      StrCpy $2 $2 -1
      ${If} $2 != $0
        WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$2"
        SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ; The file type, only while it is still ours.
  ReadRegStr $0 HKLM "Software\Classes\.krv" ""
  ${If} $0 == "${FILE_TYPE}"
    DeleteRegKey HKLM "Software\Classes\.krv"
  ${EndIf}
  DeleteRegKey HKLM "Software\Classes\${FILE_TYPE}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\kora\korac コマンドプロンプト.lnk"
  Delete "$SMPROGRAMS\kora\シナリオ言語リファレンス.lnk"
  Delete "$SMPROGRAMS\kora\korac のアンインストール.lnk"
  RMDir "$SMPROGRAMS\kora"

  Delete "$INSTDIR\korac.exe"
  Delete "$INSTDIR\pilrc.exe"
  Delete "$INSTDIR\build-prc.exe"
  Delete "$INSTDIR\scenario-language.html"
  Delete "$INSTDIR\README-windows.txt"
  Delete "$INSTDIR\editors\kora-scenario-${VERSION}.vsix"
  Delete "$INSTDIR\editors\neovim\kora.lua"
  RMDir "$INSTDIR\editors\neovim"
  RMDir "$INSTDIR\editors"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\tategaki"
  RMDir "$INSTDIR\yokogaki"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

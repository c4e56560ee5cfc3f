; The Windows installer of Sobesednik (NSIS 3, 64-bit Unicode stub).
; Built by scripts/make-windows-installer, which passes:
;   /DVERSION=<x.y>  /DSTAGING=<folder with the programs and Base>
;   /DOUTFILE=<setup.exe>  /DICON=<sobesednik.ico>
; Installs the programs and the starter base into Program Files, a Start-menu
; entry and an uninstaller with its entry among the installed programs. The
; install folder is never written by the programs: the starter base is
; installed as StarterBase, a name that a program never takes for its base,
; so whatever folder a program starts in (the Start-menu entry starts it in
; the user's profile folder, Explorer in the install folder), it takes the
; user's own base in %APPDATA%\Sobesednik\Base, made from StarterBase at its
; first start. Uninstalling leaves that base.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Собеседник"
!define PUBLISHER "Sobesednik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sobesednik"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

Name "${NAME}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Sobesednik"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "${NAME}: установка"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGING}\sobesednik.exe"
!if /FileExists "${STAGING}\sobesednik-term.exe"
  File "${STAGING}\sobesednik-term.exe"
!endif
  ; An earlier version installed the starter base as Base, which a program
  ; started here would take for its base: its files go.
  Delete "$INSTDIR\Base\*.Dat"
  RMDir "$INSTDIR\Base"
  SetOutPath "$INSTDIR\StarterBase"
  File "${STAGING}\Base\*.Dat"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is $OUTDIR: set to the user's profile
  ; folder, which the shell expands for whoever starts it.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\sobesednik.exe" "" "$INSTDIR\sobesednik.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sobesednik.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\sobesednik.exe"
  Delete "$INSTDIR\sobesednik-term.exe"
  Delete "$INSTDIR\StarterBase\*.Dat"
  RMDir "$INSTDIR\StarterBase"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

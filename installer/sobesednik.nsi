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

!include "MUI2.nsh"

!define NAME "Собеседник"
!define PUBLISHER "Sobesednik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sobesednik"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"

; The wizard's texts put the name in the genitive («Установка $(^Name)»,
; «мастер установки $(^Name)»): «программы «Собеседник»» declines, a bare
; «Собеседник» would not. The texts that need another case are set below.
Name "программы «${NAME}»"
OutFile "${OUTFILE}"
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

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_DIRECTORYPAGE_TEXT_TOP "Программа «${NAME}» будет установлена в эту папку. Чтобы выбрать другую, нажмите кнопку «Обзор...». $_CLICK"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the program as its Start-menu entry does.
!define MUI_FINISHPAGE_TEXT "Программа «${NAME}» установлена.$\r$\n$\r$\nНажмите кнопку «Готово», чтобы закрыть мастер."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Запустить ${NAME}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromShortcut
!insertmacro MUI_PAGE_FINISH

; Uninstalling leaves each user's phrase base: the page says so and where.
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Программа «${NAME}» будет удалена с компьютера.$\r$\n$\r$\nБаза фраз каждого пользователя, то, чему программа у него научилась, остаётся в его папке %APPDATA%\Sobesednik\Base. Её можно удалить вручную."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

Caption "Установка программы «${NAME}»"
UninstallCaption "Удаление программы «${NAME}»"

Function StartFromShortcut
  SetShellVarContext all
  ExecShell "open" "${SHORTCUT}"
FunctionEnd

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

; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of Beugungstraining for Windows: per machine into C:\Program Files\Beugungstraining,
; a Start-menu entry, .ind files opening in the trainer, an uninstaller that leaves every score log.
; scripts/windows-build.sh passes VERSION (and VERSION4, the same with four numbers), SOURCE (the portable program folder), FILES (the
; uninstaller's list of the files it installed) and OUTFILE.
Unicode true
; A 64-bit installer: the 32-bit one would write into the 32-bit views of the registry and folders.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"

Name "Beugungstraining ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Beugungstraining"
BrandingText "Beugungstraining ${VERSION}"
; The version in the file properties of setup.exe, which Windows wants with four numbers.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1031 "ProductName" "Beugungstraining"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "Beugungstraining ${VERSION} installieren"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GPL-3.0-or-later"

; No "start now" on the last page: the trainer would run with the installer's administrator
; rights and keep its score log in the program folder.
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Beugungstraining"
!define FILE_TYPE "Beugungstraining.Kurs"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Beugungstraining"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"

  CreateShortcut "$SMPROGRAMS\Beugungstraining.lnk" "$INSTDIR\beugungstraining.exe" "" \
    "$INSTDIR\beugungstraining.exe" 0 SW_SHOWNORMAL "" "Lateinische Substantive deklinieren üben"

  ; A double-click on a course opens it in the trainer; "%1" keeps a path with blanks whole.
  WriteRegStr HKLM "Software\Classes\.ind" "" "${FILE_TYPE}"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}" "" "Beugungstraining-Kurs"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\beugungstraining.exe,0"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\open\command" "" \
    '"$INSTDIR\beugungstraining.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Beugungstraining"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\beugungstraining.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; SHCNE_ASSOCCHANGED: the Explorer shows .ind files with their new type at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  ; Only the files the installer put there: a Bilanz.txt in the folder keeps it, and the
  ; pupils' own logs in their AppData are never touched.
  !include "${FILES}"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Beugungstraining.lnk"
  ReadRegStr $0 HKLM "Software\Classes\.ind" ""
  StrCmp $0 "${FILE_TYPE}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.ind"
  DeleteRegKey HKLM "Software\Classes\${FILE_TYPE}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; The Windows installer, tarvik-print-setup.exe. Built by cmake/windows.cmake:
;   makensis -NOCD -DVERSION=1.0.0 -DBUILD_DIR=... -DOUT_FILE=... -DSOURCE_DIR=... installer.nsi
; A 64-bit installer for the 64-bit program (and one that Wine without 32-bit support runs).
; For all users (Program Files, needs an administrator) or for the current user alone
; (%LOCALAPPDATA%\Programs, no administrator rights): chosen on a page, or with /AllUsers or
; /CurrentUser on the command line; /S installs silently, /D=FOLDER picks the folder.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Tarvik Print"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.tarvik.print.desktop"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
; The uninstaller finds the mode by the hive holding this value.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
; MultiUser's own folder choice would overwrite a /D= folder.
!define MULTIUSER_INSTALLMODE_FUNCTION ChooseInstallFolder
!include MultiUser.nsh
!include MUI2.nsh

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
!define MUI_ICON "${SOURCE_DIR}\resources\windows\tarvik-print.ico"
!define MUI_UNICON "${SOURCE_DIR}\resources\windows\tarvik-print.ico"
!define MUI_COMPONENTSPAGE_NODESC

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Tarvik"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 Tarvik"
VIAddVersionKey "FileDescription" "Tarvik Print Desktop"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

!insertmacro MUI_PAGE_LICENSE "${SOURCE_DIR}\resources\LICENCE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var GivenFolder

Function ChooseInstallFolder
  StrCmp $GivenFolder "" 0 done
  StrCmp $MultiUser.InstallMode "AllUsers" 0 +3
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    Goto done
  StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  done:
FunctionEnd

Function .onInit
  StrCpy $GivenFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "!${PRODUCT}" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}\tarvik-print.exe"
  SetOutPath "$INSTDIR\resources"
  File "${BUILD_DIR}\resources\printer-driver-installer.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarvik-print.exe" "" "$INSTDIR\tarvik-print.exe" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Tarvik"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvik-print.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Desktop shortcut" SectionDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\tarvik-print.exe" "" "$INSTDIR\tarvik-print.exe" 0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$INSTDIR\resources\printer-driver-installer.exe"
  RMDir "$INSTDIR\resources"
  Delete "$INSTDIR\tarvik-print.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; The installer of Kobachi, built by tools/package with makensis:
;   makensis -DVERSION=1.00 -DFILE_VERSION=1.0.0.0 -DSTAGE=<folder> -DICON=<ico> -DOUTFILE=<exe>
; STAGE holds the files of the portable form (Kobachi.exe, update\, Readme.txt,
; License.txt). The program keeps its settings beside itself, so it installs per
; user into a folder the user can write, without administrator rights.

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Kobachi"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kobachi"
!define MAIN_WINDOW_CLASS "KobachiMain"

Name "コバチ ${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kobachi"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIFileVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "コバチ セットアップ"
VIAddVersionKey /LANG=1041 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) Kobachi developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Kobachi.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Readme.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_LICENSE "${STAGE}\License.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Var StartUpName

; The running launcher holds Kobachi.exe open: ask the user to quit it from
; its tray menu. A silent run cannot ask and stops with an error.
!macro WaitForLauncherToQuit un
Function ${un}WaitForLauncherToQuit
    retry:
        FindWindow $0 "${MAIN_WINDOW_CLASS}"
        StrCmp $0 0 done
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Kobachi が起動しています。$\r$\nトレイアイコンのメニューから終了してから「再試行」を押してください。" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
    done:
FunctionEnd
!macroend
!insertmacro WaitForLauncherToQuit ""
!insertmacro WaitForLauncherToQuit "un."

; The start-up shortcut is the one the settings dialog makes: the name kept as
; StartUpName in Kobachi.ini (Kobachi when there is none) + .lnk.
!macro ReadStartUpName un
Function ${un}ReadStartUpName
    ReadINIStr $StartUpName "$INSTDIR\Kobachi.ini" "Settings" "StartUpName"
    ${If} $StartUpName == ""
        StrCpy $StartUpName "Kobachi"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro ReadStartUpName ""
!insertmacro ReadStartUpName "un."

Section "Kobachi" SectionProgram
    SectionIn RO
    Call WaitForLauncherToQuit
    SetShellVarContext current
    ; Kobachi.ini, ShellData.ini, their Backup and the contents of Cache
    ; belong to the user: an upgrade leaves them as they are.
    SetOutPath "$INSTDIR"
    File "${STAGE}\Kobachi.exe"
    File "${STAGE}\Readme.txt"
    File "${STAGE}\License.txt"
    CreateDirectory "$INSTDIR\Cache"
    SetOutPath "$INSTDIR\update"
    File "${STAGE}\update\update.exe"
    File "${STAGE}\update\UnLHA32.dll"
    File "${STAGE}\update\irf.dll"
    File "${STAGE}\update\update.udi"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Kobachi.lnk" "$INSTDIR\Kobachi.exe" "" "$INSTDIR\Kobachi.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "コバチ ${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kobachi.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kobachi developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "スタートアップに登録する" SectionStartUp
    SetShellVarContext current
    Call ReadStartUpName
    CreateDirectory "$SMSTARTUP"
    CreateShortcut "$SMSTARTUP\$StartUpName.lnk" "$INSTDIR\Kobachi.exe" "" "$INSTDIR\Kobachi.exe" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "Kobachi 本体、アップデーター、スタートメニューのショートカット。"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionStartUp} "Windows の起動時に Kobachi を起動します (設定画面の「スタートアップへの登録」と同じショートカット)。"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
    Call un.WaitForLauncherToQuit
    SetShellVarContext current
    Call un.ReadStartUpName
    Delete "$SMSTARTUP\$StartUpName.lnk"
    Delete "$SMPROGRAMS\Kobachi.lnk"

    Delete "$INSTDIR\Kobachi.exe"
    Delete "$INSTDIR\Readme.txt"
    Delete "$INSTDIR\License.txt"
    RMDir /r "$INSTDIR\update"
    Delete "$INSTDIR\uninstall.exe"

    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "設定 (Kobachi.ini)、ボタン (ShellData.ini)、それらのバックアップ (Backup) とアイコンキャッシュ (Cache) も削除しますか？$\r$\n「いいえ」を選ぶと、これらは $INSTDIR に残ります。" /SD IDNO IDNO keep_user_files
        ; The files, the copies their saves keep, and a restore left unfinished.
        Delete "$INSTDIR\Kobachi.ini"
        Delete "$INSTDIR\ShellData.ini"
        Delete "$INSTDIR\Kobachi.ini.bak"
        Delete "$INSTDIR\ShellData.ini.bak"
        Delete "$INSTDIR\Kobachi.ini.new"
        Delete "$INSTDIR\ShellData.ini.new"
        Delete "$INSTDIR\Kobachi.restore"
        RMDir /r "$INSTDIR\Backup"
        RMDir /r "$INSTDIR\Cache"
    keep_user_files:
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; /STARTUP chooses the start-up shortcut also in a silent run.
Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/STARTUP" $1
    ${IfNot} ${Errors}
        SectionGetFlags ${SectionStartUp} $2
        IntOp $2 $2 | ${SF_SELECTED}
        SectionSetFlags ${SectionStartUp} $2
    ${EndIf}
FunctionEnd

#pragma once
// The paths of the buttons as the launcher uses them: every user of a
// stored FileName, FolderPath or icon file (launching, the existence check,
// icon extraction, the property dialog, the icon chooser, the drive-letter
// repair) resolves it here, at the time of use, with the process's
// environment and the launcher's folder (target_path_rules.h). What is
// stored stays as it was typed.

#include "path.h"

#include <string>

class clsTargetPaths {
public:
    explicit clsTargetPaths(std::wstring launcherFolder);

    const std::wstring& LauncherFolder() const { return launcherFolder_; }

    // The path the system is given for a stored one. Empty when it does not
    // resolve (a ".." above the root): no system call finds an empty path,
    // so such a target counts as missing and draws no icon.
    std::wstring Resolve(const std::wstring& stored) const;
    // Whether the stored target is there, as the launcher counts it.
    bool IsExists(const std::wstring& stored) const;
    // The icon text with its file resolved ("path,index"); unreadable icon
    // texts come back as they are.
    std::wstring ResolveIconText(const std::wstring& iconText) const;
    // The form a dropped or picked path is stored in when the launcher
    // registers portably.
    std::wstring PortableForm(const std::wstring& absolute) const;

private:
    std::wstring launcherFolder_;
    clsPath path_{clsPath::Program::Launcher};
};

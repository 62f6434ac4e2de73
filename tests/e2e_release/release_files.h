#pragma once
// What tools/package made and where a per-user install puts things: the two
// release files, the install folder, the shortcuts and the uninstall entry.

#include "install_folder.h"
#include "kobachi_version.h"

#include <windows.h>

#include <optional>
#include <string>

namespace release {

// A path of the build machine as this program opens it (Wine maps the host's
// root to Z:).
std::wstring HostPath(const char* path);

std::wstring DistFile(const std::wstring& name);
inline std::wstring PortableZip() {
    return DistFile(L"Kobachi-" KOBACHI_VERSION_TEXT_W L".zip");
}
inline std::wstring Installer() {
    return DistFile(L"Kobachi-" KOBACHI_VERSION_TEXT_W L"-setup.exe");
}

// Runs a program with arguments and waits for it; the exit code, or nothing
// when it could not start or did not end in time.
std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                DWORD timeoutMs = 120000);

std::wstring KnownFolder(int csidl);
// %LOCALAPPDATA%\Programs\Kobachi
std::wstring InstallDirectory();
std::wstring StartMenuShortcut();
std::wstring StartUpShortcut(const std::wstring& name);

constexpr const wchar_t* UninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kobachi";
bool UninstallEntryExists();
std::wstring UninstallValue(const wchar_t* name);
DWORD UninstallNumber(const wchar_t* name);

// Checks the update.udi of an unpacked or installed copy: it pins the build's
// update settings (the publisher's key, the https address of the update
// information), so the copy takes only updates signed with that key.
void ExpectShippedUpdateSettings(const e2e::InstallFolder& copy);

// Same file, case and the form of the path aside.
bool SamePath(const std::wstring& a, const std::wstring& b);

} // namespace release

/*
 * Turns the build's settings, the account's folders and the registry into plain values that the
 * release tests can compare. The functions keep no state and look everything up at each call, so
 * an answer shows what a setup or uninstaller has just done. Failures mostly come back as values,
 * such as an empty optional or "<absent>", and the calling test decides what they mean. Only the
 * check of the update settings reports to GoogleTest itself.
 */
#include "release_files.h"

#include "release_settings.h"
#include "update_signature.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cwctype>

namespace release {

// "/home/me/dist" becomes "Z:\home\me\dist", while "C:/build/dist" only has its slashes turned.
// The cast through unsigned char keeps a byte above 0x7F from being sign-extended.
std::wstring HostPath(const char* path) {
    std::wstring wide;
    for (const char* c = path; *c; ++c)
        wide += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return path[0] == '/' ? L"Z:" + wide : wide;
}

std::wstring DistFile(const std::wstring& name) {
    return HostPath(KOBACHI_DIST_DIR) + L"\\" + name;
}

std::optional<DWORD> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                DWORD timeoutMs) {
    // CreateProcessW may write into the command line, so it gets a string of its own. The quoted
    // program comes first because the started program expects its own name there.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return std::nullopt;
    std::optional<DWORD> result;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        result = code;
    } else {
        // A program that hangs is ended, so that it cannot disturb later tests; the result stays
        // empty, which sets a timeout apart from any exit code.
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

std::wstring KnownFolder(int csidl) {
    // MAX_PATH is the buffer length that SHGetFolderPathW requires.
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring InstallDirectory() {
    return KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Kobachi";
}

std::wstring StartMenuShortcut() {
    return KnownFolder(CSIDL_PROGRAMS) + L"\\Kobachi.lnk";
}

std::wstring StartUpShortcut(const std::wstring& name) {
    return KnownFolder(CSIDL_STARTUP) + L"\\" + name + L".lnk";
}

bool UninstallEntryExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, UninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// "<absent>" also stands for a value of another type or one too long for the buffer. The size
// passed in is in bytes, not characters.
std::wstring UninstallValue(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, UninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return L"<absent>";
    return value;
}

// The result of the call is ignored: a missing value leaves the 0, so callers should expect
// something other than 0.
DWORD UninstallNumber(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, UninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

void ExpectShippedUpdateSettings(const e2e::InstallFolder& copy) {
    const std::wstring udi = L"update\\update.udi";
    const std::wstring pubkey = copy.IniValue(udi, L"update", L"pubkey");
    EXPECT_NE(std::wstring(KOBACHI_PINNED_UPDATE_KEY_W), L"") << "a release is built with a key";
    EXPECT_EQ(pubkey, KOBACHI_PINNED_UPDATE_KEY_W);
    EXPECT_TRUE(ParseUpdatePublicKey(pubkey)) << "the updater reads the key: " << pubkey;

    std::wstring check = copy.IniValue(udi, L"update", L"check");
    EXPECT_EQ(check, KOBACHI_UPDATE_ADDRESS_W);
    for (wchar_t& c : check)
        c = static_cast<wchar_t>(std::towlower(c));
    EXPECT_EQ(check.rfind(L"https://", 0), 0u) << check;

    EXPECT_EQ(copy.IniValue(udi, L"update", L"id"), L"Kobachi");
    EXPECT_EQ(copy.IniValue(udi, L"update", L"program"), L"Kobachi.exe");
}

// Brings both paths to one form in steps: absolute first, then with short names expanded, so that
// C:\PROGRA~1 equals C:\Program Files, and last compared without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    wchar_t fullA[MAX_PATH * 2] = {};
    wchar_t fullB[MAX_PATH * 2] = {};
    GetFullPathNameW(a.c_str(), MAX_PATH * 2, fullA, nullptr);
    GetFullPathNameW(b.c_str(), MAX_PATH * 2, fullB, nullptr);
    wchar_t longA[MAX_PATH * 2] = {};
    wchar_t longB[MAX_PATH * 2] = {};
    // Expanding fails for a path that does not exist; the absolute form is then used, so such
    // paths can still be compared.
    if (!GetLongPathNameW(fullA, longA, MAX_PATH * 2))
        wcscpy(longA, fullA);
    if (!GetLongPathNameW(fullB, longB, MAX_PATH * 2))
        wcscpy(longB, fullB);
    return _wcsicmp(longA, longB) == 0;
}

} // namespace release

/*
 * Loads a shortcut file into a shell link object and asks it for the target. Each step runs only
 * if the one before succeeded, so a failure at any point leaves the result empty.
 */
#include "shell_link.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace e2e {

std::wstring ShortcutTarget(const std::wstring& linkPath) {
    std::wstring target;
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(linkPath.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
                target = path;
            file->Release();
        }
        // Both interfaces have to be released before COM is shut down for the thread.
        link->Release();
    }
    CoUninitialize();
    return target;
}

} // namespace e2e

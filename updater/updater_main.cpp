// update.exe: "/online" runs the online update with its window shown,
// "/update" runs the local install script without a window; any other
// command line ends the program at once.

#include "frm_main.h"

#include <objbase.h>

#include <string>

namespace {

// The text after the program's own name, as the starting program gave it.
std::wstring Arguments() {
    const wchar_t* text = GetCommandLineW();
    if (*text == L'"') {
        ++text;
        while (*text && *text != L'"')
            ++text;
        if (*text == L'"')
            ++text;
    } else {
        while (*text && *text != L' ' && *text != L'\t')
            ++text;
    }
    while (*text == L' ' || *text == L'\t')
        ++text;
    return text;
}

int Main() {
    std::wstring arguments = Arguments();
    bool local = arguments == L"/update";
    if (!local && arguments != L"/online")
        return 0;
    // The archive is named and unpacked by its bare name: the current folder
    // must be the updater's own. Libraries are never looked for there.
    SetDllDirectoryW(L"");
    SetCurrentDirectoryW(UpdaterFolder().c_str());
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        frmMain form;
        form.Load(!local);
        if (local)
            form.Update();
        else
            form.Online();
    }
    CoUninitialize();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return Main();
}

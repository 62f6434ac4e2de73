#pragma once
// One question to the probe DLL inside the program under test: a message hook
// of the DLL is set on the thread of a program window, a registered message is
// sent to that window, and the probe writes its answer into shared memory
// named after this process (see probe.h).

#include <windows.h>

#include <string>

namespace e2e {

// The answer of the probe's hook `hookName` (an export of the DLL) to the
// message registered as `messageName`, sent to `programWindow` with
// `argument` as wParam; empty when the probe could not be asked or did not
// answer. The probe finds `request` in the shared memory when it starts.
std::wstring AskProbe(HWND programWindow, const char* hookName, const wchar_t* messageName,
                      WPARAM argument, const std::wstring& request = {});

} // namespace e2e

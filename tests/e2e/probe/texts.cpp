// Runs inside the program under test, beside probe.cpp (see texts.h).

#include "texts.h"
#include "report.h"

#include <windows.h>

#include <string>

namespace {

std::wstring given; // the lines recorded since the hook was set

std::wstring HandleText(HWND window) {
    wchar_t text[20];
    wsprintfW(text, L"%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

} // namespace

extern "C" LRESULT CALLBACK ProbeTextsCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT reportMessage = RegisterWindowMessageW(KOBACHI_PROBE_TEXTS);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_SETTEXT && call->lParam)
            given += HandleText(call->hwnd) + L'\t' +
                     reinterpret_cast<const wchar_t*>(call->lParam) + L'\n';
        else if (call->message == reportMessage)
            ReportToDriver(static_cast<DWORD>(call->lParam), given);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

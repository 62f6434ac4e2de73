/*
 * Has the probe record the texts given to a thread's windows, then picks one window's texts from
 * its report, whose lines are read as handle in hex, tab, text.
 */
#include "given_texts.h"

#include "probe_request.h"
#include "texts.h"

namespace e2e {

GivenTexts::GivenTexts(DWORD thread) : hook_(SetProbeHook(thread, KOBACHI_PROBE_TEXTS_HOOK)) {}

GivenTexts::~GivenTexts() {
    if (hook_)
        UnhookWindowsHookEx(hook_);
}

std::vector<std::wstring> GivenTexts::Of(HWND window) const {
    wchar_t handle[20];
    wsprintfW(handle, L"%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    // The tab is part of the prefix, so that handle 1a2 does not match lines of 1a2b.
    const std::wstring prefix = std::wstring(handle) + L'\t';
    const std::wstring report = SendToProbe(window, KOBACHI_PROBE_TEXTS, 0);
    std::vector<std::wstring> texts;
    for (size_t start = 0, end; (end = report.find(L'\n', start)) != std::wstring::npos;
         start = end + 1) {
        std::wstring line = report.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            texts.push_back(line.substr(prefix.size()));
    }
    return texts;
}

} // namespace e2e

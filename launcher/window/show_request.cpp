/*
 * Looks for a running launcher by walking the top-level windows of one class and sending each a
 * registered message until one gives a known answer.
 */
#include "show_request.h"

#include "frm_main.h"

namespace ShowRequest {

UINT Message(const std::wstring& folderKey) {
    return RegisterWindowMessageW((L"Kobachi.ShowRequest." + folderKey).c_str());
}

Answer Ask(const std::wstring& folderKey) {
    const UINT message = Message(folderKey);
    if (message == 0)
        return NoAnswer;
    HWND window = nullptr;
    // Passing the window found last resumes the search behind it; null starts at the top.
    while ((window = FindWindowExW(nullptr, window, frmMain::WindowClassName, nullptr))) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        // This start came from the user; the running launcher may take the
        // foreground from it.
        AllowSetForegroundWindow(processId);
        DWORD_PTR answer = NoAnswer;
        // A window that hangs or returns another value is passed over.
        if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000,
                                &answer) &&
            (answer == Shown || answer == Ending))
            return static_cast<Answer>(answer);
    }
    return NoAnswer;
}

} // namespace ShowRequest
